// Search terms marked in a text: the query before the first byte 0, the
// text after it; word forms off and on (the query's first byte).
#include "FuzzSupport.h"
#include "render/Highlighting.h"
#include "search/SearchQuery.h"
#include "render/PageStyle.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    static const ParallelBible none;
    Preferences preferences = DefaultPreferences();
    const auto [query, text] = fuzz::SplitAtZero(fuzz::Text(data, size));
    preferences.extensiveSearch = !query.empty() && (query.front() & 1);
    SearchQuery q;
    PrepareKeywordSearch(q, query, preferences, none);
    const std::string marked = MarkSearchTerms(q, text, KeywordMarksFor(preferences));
    std::string appended = "x";
    AppendMarkedSearchTerms(appended, q, text, KeywordMarksFor(preferences));
    if (appended.compare(1, std::string::npos, marked) != 0) fuzz::Finding("append and return differ", query);
    if (q.termCount == 0 && marked != text) fuzz::Finding("a text changed without terms", query);
    return 0;
}
