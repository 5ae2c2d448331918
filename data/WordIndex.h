// The word index: for every word of the Bible (less the 23 most frequent),
// the verses it occurs in. Entry format: the word padded with spaces to 20
// characters, then one 5-digit VerseIndex group per verse, ascending.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/GeneratedCounts.h"
#include "data/VerseStore.h"

namespace quillmere {

inline constexpr int WordFieldWidth = 20;
inline constexpr int GroupWidth = 5;

extern const PackedStrings<WordIndexCount> WordIndex;

// Half-open entry range of the words beginning with one letter.
struct EntryRange {
    int first = 0;
    int end = 0;
    friend bool operator==(const EntryRange&, const EntryRange&) = default;
};

// Half-open entry range of each letter 'a'..'z' as generated; 'x' holds no word.
extern const std::array<EntryRange, 26> LetterBucketTable;

// The 23 words the index leaves out.
extern const std::array<std::string_view, 23> IndexStopWords;

// Entry range of the letter c; the whole index for anything but a-w, y, z.
EntryRange LetterBucket(char c);

// Entry number of the word equal to term, or nothing. Same answers as the
// linear bucket scan with the key term + " " (so "love " finds "love").
std::optional<int> FindWordEntry(std::string_view term);

// Calls visit(entry) for every entry of the term's bucket whose word begins
// with prefix, in index order.
template <class Visit>
void ScanPrefix(char bucketLetter, std::string_view prefix, Visit&& visit);

// The word of an entry (padding removed) and its verse list.
std::string_view EntryWord(int entry);
std::string_view EntryVerseList(int entry);

// VerseList helpers: a string of 5-digit groups.
inline int GroupCount(std::string_view list) { return static_cast<int>(list.size() / GroupWidth); }
// The VerseIndex that the k-th group of list (from 0) writes.
VerseIndex GroupVerse(std::string_view list, int k);
// True when some group of list equals group (walks the list from its start).
bool ListHasGroup(std::string_view list, std::string_view group);
// The 5-character group of a VerseIndex, "00007" for 7.
std::string FormatGroup(VerseIndex v);
void AppendFormatted(std::string& list, VerseIndex v);

template <class Visit>
void ScanPrefix(char bucketLetter, std::string_view prefix, Visit&& visit) {
    const EntryRange r = LetterBucket(bucketLetter);
    for (int i = r.first; i < r.end; ++i) {
        if (WordIndex[i].substr(0, prefix.size()) == prefix) visit(i);
    }
}

}  // namespace quillmere
