// The page frame: what the helpers append in each layout and what ShowPage
// hands to the view.
#include "RenderFixture.h"

namespace quillmere::test {
namespace {

constexpr std::string_view Body = "<body text=#000000 link=#000000>";
constexpr std::string_view Heading = "<span style='color:#FF9900;'><h1>John 3:16</h1></span>";

// One layout case: parallel decides whether a parallel Bible is loaded before build appends to the
// fixture's page, and shown is compared with what the view receives after Body.
struct FrameCase {
    const char* name;
    bool parallel;
    std::function<void(Page&)> build;
    std::string shown;  // what the view gets after the body tag
};

class PageFrameTest : public RenderFixture {};

TEST_F(PageFrameTest, HelpersGiveTheShapesOfBothLayouts) {
    const std::vector<FrameCase> cases = {
        {"single cells and break", false,
         [](Page& p) {
             p.AppendCell("a");
             p.RowBreak();
             p.AppendCell("b");
         },
         "<table cellpadding=15><tr><td>a<br>b"},
        {"parallel cells and break", true,
         [](Page& p) {
             p.AppendCell("a");
             p.RowBreak();
             p.AppendCell("b");
         },
         "<table cellpadding=15><tr><td valign=\"top\">a</td></tr><tr><td valign=\"top\">b</td>"},
        {"single block is a plain append", false,
         [](Page& p) {
             p.AppendBlock(Heading);
             p.AppendCell("x");
         },
         "<table cellpadding=15><tr><td>" + std::string(Heading) + "x"},
        {"parallel block at the page start", true,
         [](Page& p) {
             p.AppendBlock(Heading);
             p.AppendCell("x");
         },
         "<table cellpadding=15><tr></td></tr></table>" + std::string(Heading) +
             "<table cellpadding=15><tr><td valign=\"top\">x</td>"},
        {"parallel verse pair", true,
         [](Page& p) {
             p.AppendCell("left");
             p.AppendCell("right");
             p.RowBreak();
         },
         "<table cellpadding=15><tr><td valign=\"top\">left</td><td valign=\"top\">right</td></tr><tr>"},
    };
    // The same page serves every case; each expected text can start with a fresh table only
    // because ShowPage empties PageHtml, as the next test checks.
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A parallel Bible shown, or none.
        parallelBible = c.parallel ? ParallelBible("p.qmpar", {}, {}) : ParallelBible();
        c.build(page);
        page.ShowPage();
        // The single layout joins cells across a break with <br>, while the parallel one closes
        // each cell and each row.
        EXPECT_EQ(view.lastPage, std::string(Body) + c.shown);
    }
}

TEST_F(PageFrameTest, ShowPageEmptiesThePageAndKeepsWhatWasShown) {
    page.AppendCell("first");
    page.RowBreak();
    page.ShowPage();
    EXPECT_TRUE(page.PageHtml.empty());
    // LastPageHtml keeps only what was appended, without the table opening that the view got in
    // front of it.
    EXPECT_EQ(page.LastPageHtml, "first<br>");

    // The next page starts empty; the last one is replaced.
    page.AppendCell("second");
    page.ShowPage();
    EXPECT_EQ(view.lastPage, std::string(Body) + "<table cellpadding=15><tr><td>second");
    EXPECT_EQ(page.LastPageHtml, "second");
    EXPECT_EQ(view.pagesShown, 2);
}

TEST_F(PageFrameTest, AFragmentTakenFromThePageItselfIsAppendedWhole) {
    parallelBible = ParallelBible("p.qmpar", {}, {});
    page.PageHtml = "abcdefghijklmnopqrstuvwxyz";
    // A tight capacity makes the coming append likely to reallocate while the fragment still views
    // the page's own buffer.
    page.PageHtml.shrink_to_fit();
    // In the parallel layout a block gets </td></tr></table> before it and a new table and row
    // after it, so the 26 letters appear twice with the frame between them.
    page.AppendBlock(std::string_view(page.PageHtml).substr(0, 26));
    EXPECT_EQ(page.PageHtml,
              "abcdefghijklmnopqrstuvwxyz</td></tr></table>abcdefghijklmnopqrstuvwxyz<table cellpadding=15><tr>");
    page.PageHtml = "0123456789abcdefghijklmnopqrstuvwxyz";
    // substr(10) begins at the letters, so the 26 letters arrive as one top-aligned cell after the
    // 36 characters already on the page.
    page.AppendCell(std::string_view(page.PageHtml).substr(10));
    EXPECT_EQ(page.PageHtml,
              "0123456789abcdefghijklmnopqrstuvwxyz<td valign=\"top\">abcdefghijklmnopqrstuvwxyz</td>");
}

}  // namespace
}  // namespace quillmere::test
