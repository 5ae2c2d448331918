// A query through the dispatcher as a whole, the host answering yes. The
// first byte chooses the settings: a small parallel Bible or none, word
// forms, highlighting, the verse style.
#include "FuzzSupport.h"
#include "data/VerseStore.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

// The first verses of the built-in text under other book names, with a few
// lines that hold markup and odd bytes.
ParallelBible SmallParallelBible() {
    std::vector<std::string> verses(VerseCount);
    for (VerseIndex v = 0; v < 200; ++v) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        verses[v] = "Buch <1> " + std::string(a.chapter) + ":" + std::string(a.verse) + " " + std::string(a.text);
    }
    verses[3] = "\"&<b> 1:4 \xff\xfe <i>x";
    verses[4] = "no colon at all";
    std::vector<std::string> names(BookCount, "Buch <1>");
    names[1] = "";
    return ParallelBible("small.qmpar", std::move(verses), std::move(names));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const ParallelBible none;
    static const ParallelBible parallel = SmallParallelBible();
    const std::uint8_t flags = data[0];
    Preferences preferences = DefaultPreferences();
    preferences.extensiveSearch = flags & 2;
    preferences.highlighting = flags & 4;
    preferences.verseStyle = static_cast<VerseStyle>((flags >> 3) % 3);

    test::LastPageView view;
    Page page(preferences, flags & 1 ? parallel : none, view);
    test::YesHost host;
    QueryContext context(page, host);
    DispatchQuery(std::string(fuzz::Text(data + 1, size - 1)), context);
    if (page.PageHtml.size() > 0) fuzz::Finding("a page left unshown", fuzz::Text(data + 1, size - 1));
    if (page.LastPageHtml.size() > MaxPageLength + (1u << 20)) fuzz::Finding("a page past its limit", {});
    return 0;
}
