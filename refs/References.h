// Query clean-up, reference recognition, reference lists, and the matching
// of one reference against the verse (or cross-reference) strings.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "data/VerseStore.h"

namespace quillmere {

// Cleans a query up in place (every query passes here first).
// parallelBookNames: the book names of the parallel Bible shown, or none.
// While one is shown, letters beyond ASCII (valid UTF-8) are kept like the
// letters a-z, and its book names make references as the English ones do;
// without one, every byte of 0x80 and above becomes a space.
void NormaliseQuery(std::string& query, std::span<const std::string> parallelBookNames = {});

// True when a normalised text reads as a verse reference ("John 3:16",
// "Ps 23", "is. 61:1;lk 4:18", with a parallel Bible shown also "Juan
// 3:16"); only the first reference of a list counts.
bool LooksLikeReference(std::string_view text, std::span<const std::string> parallelBookNames = {});

// "John 3:16,18;Mark 1:1" -> "John 3:16;John 3:18;Mark 1:1;"
// An item without a letter continues the item before it; with
// lettersBeyondAscii, bytes of 0x80 and above count as letters too (the
// book names of a parallel Bible).
// Some comma lists grow with every item ("Luke 1,1 1,1 1,..."); expansion
// stops before the result passes MaxExpandedListLength, dropping the rest.
std::string ExpandReferenceList(std::string_view text, bool lettersBeyondAscii = false);
inline constexpr std::size_t MaxExpandedListLength = 16u << 20;

// Where a matched string stands in its reference.
enum RangePosition : int {
    NotStarted = -1,
    SingleVerse = 0,
    FirstVerse = 1,
    MiddleVerse = 2,
    LastVerse = 3,
};

// One reference ("Jn 3:15-17"), parsed; fed the strings of a table in order,
// it tells which belong to it and where each stands.
struct ReferenceRange {
    std::string book;          // canonical book name
    std::string chapterStart;  // digits as typed
    std::string verseStart;    // digits as typed, "1" for whole chapters
    std::string chapterEnd;
    std::string verseEnd;      // empty: to the end of chapterEnd
    std::string sourceText;    // the item as received
    std::string displayRef;    // "John 3:15-17"
    std::string startPrefix;   // "John 3:15 "
    int position = NotStarted;
    bool found = false;

    // Resets every field and parses one item. Returns false for an item
    // that cannot be parsed (no space, so no book part); such a range
    // matches nothing (it starts out ended, position LastVerse) and its
    // displayRef is the item as received.
    // The book part may also be one of parallelBookNames (see NormaliseQuery).
    bool Parse(std::string_view item, std::span<const std::string> parallelBookNames = {});

    // Feeds the current string and its successor ("" after the last one);
    // strings must come in table order. A range whose successor already lies
    // beyond it at its first string ("John 3:16-16", "Ps 23:6-10") shows
    // that string as a single verse (position SingleVerse).
    bool Match(std::string_view current, std::string_view successor);
};

// The verse of the built-in text at which a parsed range starts: the one
// verse whose string begins with its startPrefix, found by the book,
// chapter and verse numbers without a scan; -1 when no verse does. Scanning
// the range's book with Match finds the same verse.
VerseIndex FindStartVerse(const ReferenceRange& range);

// A verse string taken apart.
struct VerseParts {
    std::string book;     // as written in the string
    std::string chapter;
    std::string verse;
    std::string text;
    std::string full;
    std::string linkBook;  // canonical name used in links
};

// Splits "Book c:v text". When parallelBookNames is not empty (a parallel
// Bible is shown), a book equal to one of those names links under the
// canonical name at the same position. A string without ':' has no address
// to link to: its linkBook is empty.
void SplitVerse(std::string_view verse, VerseParts& parts,
                std::span<const std::string> parallelBookNames = {});

}  // namespace quillmere
