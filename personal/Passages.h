// Passages named by references and references made from passages, and the
// stable number a verse is stored under (book, chapter and verse, so that
// the stored data never depends on the order of the built-in table).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "personal/Records.h"

namespace quillmere {

// book * 1,000,000 + chapter * 1,000 + verse ("John 3:16" is 43003016).
std::int64_t VerseKeyOf(VerseIndex verse);
// The verse stored under a key; nothing for a key of no verse.
std::optional<VerseIndex> VerseOfKey(std::int64_t key);

// "John 3:16", "John 3:16-18", "John 3" (a whole chapter), "John 3-4"
// (whole chapters); a passage across chapters as a reference list:
// "John 3:36;John 4:1-2", "Genesis 50:26;Exodus 1:1".
std::string PassageText(const Passage& passage);
// "John 3:16" for one verse.
std::string VerseText(VerseIndex verse);

// The passage a reference names: a verse, a range, a chapter or chapters,
// or a list whose items follow one another in order ("Jn 3:16,17"), taken
// from the first verse of its first item to the last of its last. Nothing
// when the text names no verse of the built-in text.
std::optional<Passage> PassageOfReference(std::string_view reference);

}  // namespace quillmere
