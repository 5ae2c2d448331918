// The keyword search, word forms off and on (first byte): the query is
// prepared and run over the whole text, and the check with shortcuts is
// compared with the plain one on every hit and on verses chosen by the
// input.
#include <functional>

#include "FuzzSupport.h"
#include "data/VerseStore.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "search/VerseMatcher.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"
#include "tests/search/PlainVerseCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    if (size == 0) return 0;
    static const ParallelBible none;
    Preferences preferences = DefaultPreferences();
    preferences.extensiveSearch = data[0] & 1;
    const std::string_view text = fuzz::Text(data + 1, size - 1);

    SearchQuery query;
    PrepareKeywordSearch(query, text, preferences, none);
    std::vector<VerseIndex> hits;
    RunKeywordSearch(query, preferences, none, [&hits](VerseIndex v) { hits.push_back(v); });

    VerseMatcher matcher(query, preferences.extensiveSearch);
    auto compare = [&](VerseIndex v) {
        const std::string_view verse = VerseTable[v];
        const std::string_view verseText = VerseTextOf(verse);
        const bool fast = matcher.Matches(verseText, verse);
        if (fast != plaincheck::PlainVerseMatches(query, verseText, verse, preferences.extensiveSearch))
            fuzz::Finding("the verse checks differ", text);
        return fast;
    };
    for (std::size_t i = 0; i < hits.size() && i < 200; ++i) {
        if (!compare(hits[i])) fuzz::Finding("a hit that does not match", text);
    }
    const std::size_t seed = std::hash<std::string_view>{}(text);
    for (int k = 0; k < 64; ++k) compare(static_cast<VerseIndex>((seed + k * 7919u) % VerseCount));
    return 0;
}
