#include "data/WordIndex.h"

#include <algorithm>

namespace quillmere {

const std::array<std::string_view, 23> IndexStopWords = {
    "the", "and", "of", "that", "to", "in", "he", "unto", "for", "lord", "a", "shall",
    "i",   "his", "not", "be",  "is", "they", "him", "them", "with", "it", "all"};

EntryRange LetterBucket(char c) {
    if (c < 'a' || c > 'z' || c == 'x') return {0, WordIndexCount};
    return LetterBucketTable[c - 'a'];
}

std::string_view EntryWord(int entry) {
    std::string_view w = WordIndex[entry].substr(0, WordFieldWidth);
    const auto last = w.find_last_not_of(' ');
    return w.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view EntryVerseList(int entry) {
    return WordIndex[entry].substr(WordFieldWidth);
}

std::optional<int> FindWordEntry(std::string_view term) {
    // The bucket scan compares term + " " with the start of each entry. The
    // padding makes that equal to comparing the word with the term less its
    // trailing spaces, as long as the term is shorter than the word field;
    // a longer key would have to match a digit with its final space.
    if (term.size() >= static_cast<std::size_t>(WordFieldWidth)) return std::nullopt;
    const auto last = term.find_last_not_of(' ');
    if (last == std::string_view::npos) return std::nullopt;
    const std::string_view word = term.substr(0, last + 1);
    const EntryRange r = LetterBucket(term.front());
    const auto begin = WordIndex.begin() + r.first;
    const auto end = WordIndex.begin() + r.end;
    const auto it = std::lower_bound(begin, end, word, [](std::string_view entry, std::string_view w) {
        return entry.substr(0, WordFieldWidth) < w;
    });
    // The padded fields sort like the words, so lower_bound lands on the
    // word itself when it is in the index.
    const int entry = static_cast<int>(it - WordIndex.begin());
    if (it != end && EntryWord(entry) == word) return entry;
    return std::nullopt;
}

VerseIndex GroupVerse(std::string_view list, int k) {
    VerseIndex v = 0;
    for (int j = 0; j < GroupWidth; ++j) v = v * 10 + (list[k * GroupWidth + j] - '0');
    return v;
}

bool ListHasGroup(std::string_view list, std::string_view group) {
    for (std::size_t p = 0; p + GroupWidth <= list.size(); p += GroupWidth) {
        if (list.compare(p, GroupWidth, group) == 0) return true;
    }
    return false;
}

void AppendFormatted(std::string& list, VerseIndex v) {
    char buf[GroupWidth];
    for (int j = GroupWidth - 1; j >= 0; --j) {
        buf[j] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    list.append(buf, GroupWidth);
}

std::string FormatGroup(VerseIndex v) {
    std::string s;
    AppendFormatted(s, v);
    return s;
}

}  // namespace quillmere
