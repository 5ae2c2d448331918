#include "search/KeywordSearch.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "data/Scopes.h"
#include "data/WordIndex.h"
#include "refs/BookNames.h"
#include "search/VerseMatcher.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere {

namespace {

// The verses a search without candidates scans: the scope's, or the
// book's, which wins over the scope; a name that names nothing leaves the
// whole Bible.
VerseRange SearchRange(const SearchQuery& query) {
    VerseRange range{0, VerseCount};
    if (!query.scope.empty()) {
        if (const auto scopeRange = ScopeVerseRange(query.scope)) range = *scopeRange;
    }
    if (!query.book.empty()) range = BookVerseRange(query.book);
    return range;
}

bool ParallelBibleShown(const ParallelBible& parallelBible) {
    return parallelBible.IsLoaded() && parallelBible.Verses().size() == static_cast<std::size_t>(VerseCount);
}

// Turns a parallel verse into a verse string with the built-in book name,
// so that scope, book and chapter apply to it as to the built-in text.
class ParallelVerseNames {
public:
    explicit ParallelVerseNames(std::span<const std::string> bookNames) : bookNames_(bookNames) {}

    // The parallel verse with its book name replaced by the canonical name
    // at the same position, when it is one of the parallel book names;
    // otherwise the verse as it stands.
    std::string_view Canonical(std::string_view parallel) {
        const std::size_t colon = parallel.find(':');
        const std::size_t space = colon == std::string_view::npos ? colon : parallel.rfind(' ', colon);
        if (space == std::string_view::npos) return parallel;
        const std::string_view name = MapName(parallel.substr(0, space));
        verse_.assign(name);
        verse_.append(parallel.substr(space));
        return verse_;
    }

private:
    std::string_view MapName(std::string_view name) {
        if (name != lastName_ || !lastKnown_) {
            lastName_.assign(name);
            lastKnown_ = true;
            const std::size_t count = std::min<std::size_t>(bookNames_.size(), BookCount);
            const auto it = std::find(bookNames_.begin(), bookNames_.begin() + static_cast<std::ptrdiff_t>(count), name);
            lastMapped_ = it == bookNames_.begin() + static_cast<std::ptrdiff_t>(count)
                              ? std::string_view(lastName_)
                              : BookNameTable[it - bookNames_.begin()];
        }
        return lastMapped_;
    }

    std::span<const std::string> bookNames_;
    std::string lastName_;
    std::string_view lastMapped_;
    bool lastKnown_ = false;
    std::string verse_;
};

template <class Deliver>
void SearchBuiltInText(const SearchQuery& query, VerseRange range, VerseMatcher& matcher, Deliver&& deliver) {
    auto check = [&](VerseIndex v) {
        const std::string_view s = VerseTable[v];
        if (matcher.Matches(VerseTextOf(s), s, v)) deliver(v);
    };
    if (query.candidatesValid) {
        // The candidates are the query's own; a copy keeps the walk safe from
        // whatever the caller does with each hit.
        const std::string candidates = query.candidates;
        const int count = std::min(query.candidateCount, GroupCount(candidates));
        for (int k = 0; k < count; ++k) {
            const VerseIndex v = GroupVerse(candidates, k);
            if (v >= 0 && v < VerseCount) check(v);
        }
    } else {
        for (VerseIndex v = range.first; v < range.end; ++v) check(v);
    }
}

template <class Deliver>
void SearchParallelText(VerseRange range, bool restricted, const ParallelBible& parallelBible, VerseMatcher& matcher,
                        Deliver&& deliver) {
    // The canonical book name matters only to a scope or a book (restricted).
    ParallelVerseNames names(parallelBible.BookNames());
    for (VerseIndex v = range.first; v < range.end; ++v) {
        const std::string_view parallel = parallelBible.Verses()[static_cast<std::size_t>(v)];
        if (matcher.Matches(VerseTextOf(parallel), restricted ? names.Canonical(parallel) : parallel)) deliver(v);
    }
}

}  // namespace

void RunKeywordSearch(SearchQuery& query, const Preferences& preferences, const ParallelBible& parallelBible,
                      const HitCallback& onHit) {
    // Everything the passes need is taken from the query before the first
    // hit is delivered.
    const VerseRange range = SearchRange(query);
    const bool restricted = !query.scope.empty() || !query.book.empty();
    VerseMatcher builtInMatcher(query, preferences.extensiveSearch);
    // Word forms belong to the built-in language: the parallel text is
    // matched exactly, without regard to case and accents.
    VerseMatcher parallelMatcher(query, false, true);
    auto deliver = [&](VerseIndex v) {
        query.anyVerseMatched = true;
        onHit(v);
    };
    SearchBuiltInText(query, range, builtInMatcher, deliver);
    if (ParallelBibleShown(parallelBible))
        SearchParallelText(range, restricted, parallelBible, parallelMatcher, deliver);
}

}  // namespace quillmere
