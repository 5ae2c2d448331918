/*
 * Narrows a search's candidate verses. Verse lists are strings of fixed-width groups, one verse
 * per group. CollectCandidates either intersects the list of one exact index entry or, for an
 * extensive search, the merged list of all indexed forms of the term's stem. NarrowCandidates
 * stores the first list whole and intersects later ones. UpdateCount keeps candidateCount and
 * candidatesValid in step with the list after every change.
 */
#include "search/Candidates.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/WordIndex.h"
#include "search/WordForms.h"

namespace quillmere {

namespace {

// Group k is the bytes from k * GroupWidth up to the next group boundary.
std::string_view Group(std::string_view list, int k) { return list.substr(static_cast<std::size_t>(k) * GroupWidth, GroupWidth); }

// Compares two groups byte by byte. This byte order is the order that "ascending" means throughout
// the file.
int CompareGroups(std::string_view list1, int k1, std::string_view list2, int k2) {
    return std::memcmp(list1.data() + static_cast<std::size_t>(k1) * GroupWidth,
                       list2.data() + static_cast<std::size_t>(k2) * GroupWidth, GroupWidth);
}

// Both lists strictly ascending: one pass over both.
std::string MergeIntersection(std::string_view a, std::string_view b) {
    std::string out;
    const int na = GroupCount(a);
    const int nb = GroupCount(b);
    out.reserve(static_cast<std::size_t>(std::min(na, nb)) * GroupWidth);
    int i = 0;
    int j = 0;
    // Classic two-pointer merge. Equal groups are kept and both advance; otherwise only the
    // smaller side advances.
    while (i < na && j < nb) {
        const int c = CompareGroups(a, i, b, j);
        if (c == 0) out += Group(a, i);
        i += c <= 0;
        j += c >= 0;
    }
    return out;
}

// The plain walk: each group of the walked list that the other contains.
std::string WalkIntersection(std::string_view walked, std::string_view other) {
    std::string out;
    for (int k = 0; k < GroupCount(walked); ++k) {
        // Works for lists in any order. The result follows the walked list's order.
        if (ListHasGroup(other, Group(walked, k))) out += Group(walked, k);
    }
    return out;
}

std::string FormatList(const std::vector<VerseIndex>& verses) {
    std::string out;
    out.reserve(verses.size() * GroupWidth);
    for (const VerseIndex v : verses) AppendFormatted(out, v);
    return out;
}

void SortUnique(std::vector<VerseIndex>& verses) {
    std::sort(verses.begin(), verses.end());
    verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
}

void AppendVerses(std::vector<VerseIndex>& verses, std::string_view list) {
    for (int k = 0; k < GroupCount(list); ++k) verses.push_back(GroupVerse(list, k));
}

// candidateCount and candidatesValid follow the list.
void UpdateCount(SearchQuery& query) {
    query.candidateCount = GroupCount(query.candidates);
    // An empty list leaves candidatesValid false, so the next NarrowCandidates takes its list
    // whole instead of intersecting.
    query.candidatesValid = !query.candidates.empty();
}

void NarrowCandidates(SearchQuery& query, std::string_view list) {
    if (!query.candidatesValid) {
        query.candidates.assign(list);
    } else {
        query.candidates = IntersectVerseLists(query.candidates, list);
    }
    UpdateCount(query);
}

void CollectExact(SearchQuery& query, std::string_view term) {
    const auto entry = FindWordEntry(term);
    if (entry) {
        NarrowCandidates(query, EntryVerseList(*entry));
    } else {
        // A term missing from the index leaves the candidates unchanged and only refreshes the
        // count fields.
        UpdateCount(query);
    }
}

void CollectForms(SearchQuery& query, std::string_view term) {
    // The forms come sorted already; the intersection of sorted lists stays
    // sorted, so the final sort only acts on lists that came in unsorted.
    NarrowCandidates(query, FormVerseList(term));
    if (query.candidatesValid && !IsStrictlyAscending(query.candidates)) {
        query.candidates = SortUniqueVerseList(query.candidates);
        UpdateCount(query);
    }
}

}  // namespace

bool IsStrictlyAscending(std::string_view list) {
    for (int k = 1; k < GroupCount(list); ++k) {
        if (CompareGroups(list, k - 1, list, k) >= 0) return false;
    }
    return true;
}

// Walks the shorter list. Both lists must be strictly ascending for the one-pass merge; otherwise
// each group of the shorter list is looked up in the other.
std::string IntersectVerseLists(std::string_view candidates, std::string_view list) {
    const bool listShorter = list.size() <= candidates.size();
    const std::string_view walked = listShorter ? list : candidates;
    const std::string_view other = listShorter ? candidates : list;
    if (IsStrictlyAscending(walked) && IsStrictlyAscending(other)) return MergeIntersection(walked, other);
    return WalkIntersection(walked, other);
}

// Decodes the groups into verse indexes, sorts them, removes duplicates and writes them back in
// the same format.
std::string SortUniqueVerseList(std::string_view list) {
    std::vector<VerseIndex> verses;
    verses.reserve(static_cast<std::size_t>(GroupCount(list)));
    AppendVerses(verses, list);
    SortUnique(verses);
    return FormatList(verses);
}

std::string FormVerseList(std::string_view term) {
    const std::string stem = StemWord(term);
    // The trailing space keeps a key from matching a longer word that merely starts with the same
    // letters.
    std::array<std::string, FormEndings.size()> keys;  // stem + ending + " "
    for (std::size_t e = 0; e < FormEndings.size(); ++e) keys[e] = stem + std::string(FormEndings[e]) + " ";

    std::vector<VerseIndex> verses;
    bool exact = false;
    const char bucket = term.empty() ? '\0' : term.front();
    ScanPrefix(bucket, stem, [&](int entry) {
        for (std::size_t e = 0; e < keys.size(); ++e) {
            if (!WordIndex[entry].starts_with(keys[e])) continue;
            AppendVerses(verses, EntryVerseList(entry));
            // The first ending that matches counts for the entry. exact records whether the term
            // itself is one of the matched forms.
            if (std::string_view(keys[e]).substr(0, keys[e].size() - 1) == term) exact = true;
            return;
        }
    });
    // Returns an empty list when the term's own form is missing from the index, even if other
    // forms matched.
    if (!exact) return {};
    SortUnique(verses);
    return FormatList(verses);
}

void CollectCandidates(SearchQuery& query, std::string_view term, bool extensive) {
    if (extensive) {
        CollectForms(query, term);
    } else {
        CollectExact(query, term);
    }
}

}  // namespace quillmere
