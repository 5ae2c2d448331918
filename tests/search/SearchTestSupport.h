// What the search tests share: running a whole keyword search.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/VerseStore.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/GuiSettings.h"

namespace quillmere::searchtest {

inline GuiSettings SettingsWith(bool extensive) {
    GuiSettings settings;
    settings.extensivesearch = extensive;
    return settings;
}

// The hits of a query, in the order they were delivered.
inline std::vector<VerseIndex> Search(SearchQuery& query, std::string_view text, const GuiSettings& settings) {
    std::vector<VerseIndex> hits;
    PrepareKeywordSearch(query, text, settings);
    RunKeywordSearch(query, settings, [&](VerseIndex v) { hits.push_back(v); });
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
