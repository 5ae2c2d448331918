// Book names and abbreviations: any typed form of a book name to the one
// canonical name of the verse table, and the verses each book covers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/VerseStore.h"

namespace quillmere {

struct BookAlias {
    std::string_view alias;
    std::string_view canonical;
};

inline constexpr int BookAliasCount = 170;
extern const BookAlias BookAliasTable[BookAliasCount];

// The compared form of a typed name: one trailing '.' dropped, all spaces
// dropped, AsciiLower.
std::string BookLookupKey(std::string_view text);

// parallelBookNames: the 66 book names of the parallel Bible shown (in
// BookNameTable order), or none. They name their books as well, compared
// without regard to case, accents and Unicode normal form; where one of
// them reads as an English name or alias, the English one wins.
bool IsBookName(std::string_view text, std::span<const std::string> parallelBookNames = {});
// The canonical name, or the lookup key itself when nothing matches.
std::string CanonicalBookName(std::string_view text, std::span<const std::string> parallelBookNames = {});
// Verses of a canonical name (exact comparison); the whole Bible otherwise.
VerseRange BookVerseRange(std::string_view canonical);
// 1-based position of a canonical name (exact comparison), or -1.
int BookNumber(std::string_view canonical);

}  // namespace quillmere
