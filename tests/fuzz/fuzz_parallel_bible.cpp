// The parallel Bible loader over any bytes, and pages that show what it read
// beside the built-in verses.
#include "FuzzSupport.h"
#include "settings/ParallelBible.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    const Preferences preferences = DefaultPreferences();
    ParallelBible bible;
    const std::string& path = fuzz::InputFile(fuzz::Text(data, size));
    if (!bible.Load(path)) fuzz::Finding("an input file not loaded", {});

    test::LastPageView view;
    Page page(preferences, bible, view);
    test::YesHost host;
    QueryContext context(page, host);
    for (const char* q : {"Genesis 1:1-3", "related:Gen 1:1", "Gen 2:4", "abram"}) DispatchQuery(q, context);
    return 0;
}
