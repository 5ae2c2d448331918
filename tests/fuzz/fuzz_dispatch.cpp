// A query through the dispatcher as a whole, the host answering yes. The
// first byte chooses the settings: a small parallel Bible or none, word
// forms, highlighting, the verse style.
#include "FuzzSupport.h"
#include "data/VerseStore.h"
#include "settings/GuiSettings.h"

namespace {

using namespace quillmere;

// The first verses of the built-in text under other book names, with a few
// lines that hold markup and odd bytes.
void SmallParallelBible(GuiSettings& s) {
    s.ParallelVerses.assign(VerseCount, std::string());
    for (VerseIndex v = 0; v < 200; ++v) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        s.ParallelVerses[v] = "Buch <1> " + std::string(a.chapter) + ":" + std::string(a.verse) + " " + std::string(a.text);
    }
    s.ParallelVerses[3] = "\"&<b> 1:4 \xff\xfe <i>x";
    s.ParallelVerses[4] = "no colon at all";
    s.ParallelBookNames.assign(BookCount, "Buch <1>");
    s.ParallelBookNames[1] = "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static GuiSettings plain = [] {
        GuiSettings s;
        ResetSettings(s);
        return s;
    }();
    static GuiSettings parallel = [] {
        GuiSettings s;
        ResetSettings(s);
        SmallParallelBible(s);
        s.ParallelMode = true;
        return s;
    }();
    const std::uint8_t flags = data[0];
    GuiSettings& settings = flags & 1 ? parallel : plain;
    settings.extensivesearch = flags & 2;
    settings.highlighting = flags & 4;
    settings.formattype = (flags >> 3) % 3;

    test::LastPageView view;
    Page page(settings, view);
    test::YesHost host;
    QueryContext context(page, host);
    DispatchQuery(std::string(fuzz::Text(data + 1, size - 1)), context);
    if (page.PageHtml.size() > 0) fuzz::Finding("a page left unshown", fuzz::Text(data + 1, size - 1));
    if (page.LastPageHtml.size() > MaxPageLength + (1u << 20)) fuzz::Finding("a page past its limit", {});
    return 0;
}
