// The built-in verse order by book, chapter and verse number, for the
// modules' verse keys.
#pragma once

#include "data/VerseStore.h"

namespace quillmere {

inline constexpr int OldTestamentBookCount = 39;

struct VerseNumber {
    int book = 0;  // 0 .. BookCount - 1
    int chapter = 1;
    int verse = 1;
};

// -1 when the book has no such chapter or the chapter no such verse.
VerseIndex BuiltInVerseIndex(int book, int chapter, int verse);
// v must be a verse of the built-in text.
VerseNumber BuiltInVerseNumber(VerseIndex v);
// The English name of a book, 0 .. BookCount - 1.
std::string_view BuiltInBookName(int book);

}  // namespace quillmere
