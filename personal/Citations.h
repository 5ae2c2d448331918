// The references a reader's own text cites ("see Rom 8:28-39", "1 Cor 13"):
// found in notes and study notes, made links in their pages and stored
// with a study note for the verses it cites.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "personal/Records.h"

namespace quillmere {

// The length of a reference starting at text[at] ("John 3:16-18",
// "1 Cor 13", "Ps 23"): a book name of one to three words, then a chapter
// and maybe verses; 0 when none starts there. Whether it names verses is
// for the caller to check (LooksLikeReference).
std::size_t ReferenceLengthAt(std::string_view text, std::size_t at);

// The passages the references of a text name, in the text's order.
std::vector<Passage> CitedPassages(std::string_view text);

}  // namespace quillmere
