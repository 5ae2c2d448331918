// The search field's word marked in the page shown last: the word before
// the first byte 0, the page after it.
#include "FuzzSupport.h"
#include "render/PageWordMarking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmere;
    const auto [word, page] = fuzz::SplitAtZero(fuzz::Text(data, size));
    std::string html(page);
    MarkWordInPage(html, word);
    (void)PageBodyForRedisplay(html);
    // Marking again removes the old marks first: the page comes out the same.
    // Not for a page that held the marks' text before (the program's pages
    // never do): taking such text out can join its neighbours into a mark.
    if (page.find(PageWordMarkOpen) != std::string_view::npos ||
        page.find(PageWordMarkClose) != std::string_view::npos)
        return 0;
    std::string again = html;
    MarkWordInPage(again, word);
    if (again != html) fuzz::Finding("marking twice differs from marking once", word);
    return 0;
}
