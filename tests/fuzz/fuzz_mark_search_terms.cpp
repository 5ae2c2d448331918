// Search terms marked in a text: the query before the first byte 0, the
// text after it; word forms off and on (the query's first byte).
#include "FuzzSupport.h"
#include "render/Highlighting.h"
#include "search/SearchQuery.h"
#include "settings/GuiSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    static GuiSettings settings = [] {
        GuiSettings s;
        ResetSettings(s);
        return s;
    }();
    const auto [query, text] = fuzz::SplitAtZero(fuzz::Text(data, size));
    settings.extensivesearch = !query.empty() && (query.front() & 1);
    SearchQuery q;
    PrepareKeywordSearch(q, query, settings);
    const std::string marked = MarkSearchTerms(q, text, settings);
    std::string appended = "x";
    AppendMarkedSearchTerms(appended, q, text, settings);
    if (appended.compare(1, std::string::npos, marked) != 0) fuzz::Finding("append and return differ", query);
    if (q.termCount == 0 && marked != text) fuzz::Finding("a text changed without terms", query);
    return 0;
}
