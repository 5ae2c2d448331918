// The built-in King James text: one verse string "Book c:v text" per verse,
// in canonical order, with the book names and chapter counts beside it.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/PackedStrings.h"

namespace quillmere {

// Position of a verse in canonical order, 0 .. VerseCount - 1.
using VerseIndex = std::int32_t;

// Half-open run of verses [first, end).
struct VerseRange {
    VerseIndex first = 0;
    VerseIndex end = 0;
    friend bool operator==(const VerseRange&, const VerseRange&) = default;
};

inline constexpr VerseIndex VerseCount = 31102;
inline constexpr VerseIndex OldTestamentVerseCount = 23145;
inline constexpr int BookCount = 66;

// Element i is the verse whose VerseIndex is i.
extern const PackedStrings<VerseCount> VerseTable;
// Canonical book names, "Genesis" .. "Revelation"; book number n is element n-1.
extern const std::string_view BookNameTable[BookCount];
// Chapters of each book, in BookNameTable order.
extern const std::int32_t ChapterCountTable[BookCount];
// First VerseIndex of each book, plus VerseCount at the end (67 entries).
extern const VerseIndex BookFirstVerseTable[BookCount + 1];

// The four fields of a verse string, as views into it.
struct VerseAddress {
    std::string_view book;
    std::string_view chapter;
    std::string_view verse;
    std::string_view text;
};

// Splits "Book c:v text" at the first ':' (book names never hold one):
// book ends at the last space before it, verse at the first space after it.
// A string without ':' or without the spaces gives empty fields where
// they cannot be found.
VerseAddress SplitVerseString(std::string_view s);

// Everything after the first space that follows the first ':'.
std::string_view VerseTextOf(std::string_view verse);

}  // namespace quillmere
