// What the search tests share: running a whole keyword search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere::searchtest {

inline Preferences PreferencesWith(bool extensive) {
    Preferences preferences;
    preferences.extensiveSearch = extensive;
    return preferences;
}

inline const ParallelBible& NoParallelBible() {
    static const ParallelBible none;
    return none;
}

// What a search runs with.
struct SearchSettings {
    Preferences preferences;
    ParallelBible parallelBible;
};

inline SearchSettings SettingsWith(bool extensive) { return {PreferencesWith(extensive), ParallelBible()}; }

// The hits of a query, in the order they were delivered.
inline std::vector<VerseIndex> Search(SearchQuery& query, std::string_view text, const SearchSettings& settings) {
    std::vector<VerseIndex> hits;
    PrepareKeywordSearch(query, text, settings.preferences, settings.parallelBible);
    RunKeywordSearch(query, settings.preferences, settings.parallelBible, [&](VerseIndex v) { hits.push_back(v); });
    return hits;
}

inline std::vector<VerseIndex> Search(std::string_view text, bool extensive) {
    SearchQuery query;
    return Search(query, text, SettingsWith(extensive));
}

// "Book c:v" of a verse.
inline std::string ReferenceOf(VerseIndex v) {
    const VerseAddress a = SplitVerseString(VerseTable[v]);
    return std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse);
}

}  // namespace quillmere::searchtest
