// The HTML page view (the program built with QUILLMERE_PAGE_VIEW=html) as a
// user drives it: Back to where the reader was, find in page, and a long
// page that shows its first piece at once and the rest while the window
// keeps answering. (Links, the selection and the keys are tested with the
// window's other tests, which run with either view.)
#include <gtest/gtest.h>

#ifdef QUILLMERE_HTML_PAGE_VIEW

#include <algorithm>
#include <chrono>

#include <wx/html/htmlcell.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"

namespace quillmere::guitest {
namespace {

using HtmlPageViewTest = WindowFixture;

HtmlPageView& HtmlView(MainWindow& w) { return static_cast<HtmlPageView&>(w.View()); }

TEST_F(HtmlPageViewTest, BackAndForwardKeepWhereTheReaderWas) {
    Open("html-back");
    Search("love");
    window->View().ScrollTo({0, 4000});
    ASSERT_TRUE(WaitFor([this] { return window->View().ScrollPosition().y > 1000; }));
    const int middle = window->View().ScrollPosition().y;

    unsigned long before = window->View().ShownSerial();
    ClickAt(window->FindWindow("Back")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "about:welcome");
    EXPECT_EQ(window->View().ScrollPosition().y, 0);

    before = window->View().ShownSerial();
    ClickAt(window->FindWindow("Forward")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "love");
    EXPECT_EQ(window->View().ScrollPosition().y, middle);
}

TEST_F(HtmlPageViewTest, FindCountsTheMatchesAndGoesFromOneToTheNext) {
    Open("html-find");
    Search("John 3");
    FindInPage("world", "5 matches");
    wxUIActionSimulator sim;
    const auto selected = [this] { return window->View().CurrentSelection().Lower(); };
    EXPECT_NE(selected().find("world"), wxString::npos) << selected();
    std::vector<int> tops;
    for (int i = 0; i < 5; ++i) {
        tops.push_back(HtmlView(*window).Html()->SelectionTop());
        PressKey(WXK_RETURN);
        EXPECT_NE(selected().find("world"), wxString::npos) << selected();
    }
    // Five matches in page order, then round to the first again.
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    EXPECT_EQ(HtmlView(*window).Html()->SelectionTop(), tops.front());
    PressKey(WXK_RETURN, wxMOD_SHIFT);
    EXPECT_EQ(HtmlView(*window).Html()->SelectionTop(), tops.back());
    EXPECT_EQ(window->FindCountText(), "5 matches");
    window->FindText()->SetFocus();
    sim.Text("zq");
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText() == "No matches"; })) << window->FindCountText();
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return !window->FindBarPanel()->IsShown(); }));
    EXPECT_EQ(window->View().CurrentSelection(), "");
}

// Words selected in the page: the verses they touch, for the reader's
// bookmarks and highlights, and Ctrl+Shift+C copying their verse cited.
TEST_F(HtmlPageViewTest, TheSelectionsVersesAreCitedAndNamed) {
    Open("html-cite");
    Search("John 3");
    PageHtmlWindow* html = HtmlView(*window).Html();
    const wxHtmlContainerCell* root = html->GetInternalRepresentation();
    const wxHtmlCell* so = nullptr;
    const wxHtmlCell* loved = nullptr;
    const wxHtmlCell* condemnation = nullptr;
    // "God so loved" (verse 16), and the "condemnation," of verse 19.
    const wxHtmlCell* previous = nullptr;
    for (wxHtmlTerminalCellsInterator i(root->GetFirstTerminal(), root->GetLastTerminal()); i; ++i) {
        const wxString text = wxString(const_cast<wxHtmlCell*>(*i)->ConvertToText(nullptr)).Trim();
        if (text.empty()) continue;
        const wxString before =
            previous ? wxString(const_cast<wxHtmlCell*>(previous)->ConvertToText(nullptr)).Trim() : wxString();
        if (text == "loved" && before == "so" && !loved) {
            so = previous;
            loved = *i;
        }
        if (text == "condemnation," && !condemnation) condemnation = *i;
        previous = *i;
    }
    ASSERT_TRUE(so && loved && condemnation);
    EXPECT_EQ(window->View().SelectedVerseLinks(), "");
    html->SelectCells(so, loved);
    EXPECT_EQ(window->View().CurrentSelection().Trim(), "so loved");
    EXPECT_EQ(window->View().SelectedVerseLinks(), "John 3:16");
    // Ctrl+Shift+C in the page: the verse of the selection with its reference.
    window->View().Focus();
    Settle(100);
    PressKey('C', wxMOD_CONTROL | wxMOD_SHIFT);
    const std::string john316 =
        "\"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
        "not perish, but have everlasting life.\" John 3:16 KJV";
    ASSERT_TRUE(WaitFor([&] { return ClipboardByXclip() == john316; })) << ClipboardByXclip();
    // From verse 16 into verse 19: every verse it touches.
    html->SelectCells(loved, condemnation);
    EXPECT_EQ(window->View().SelectedVerseLinks(), "John 3:16;John 3:17;John 3:18;John 3:19");
}

// A whole book: its first piece is shown at once, the rest arrives piece
// by piece, and the window handles its events all the while.
TEST_F(HtmlPageViewTest, ALongPageShowsItsFirstScreenAtOnceAndTheRestWhileTheWindowAnswers) {
    Open("html-long");
    const unsigned long before = window->View().ShownSerial();
    window->Field()->ChangeValue("Gen 1-50");
    window->Search();
    // Right after the query: the first piece is in, the rest still to come.
    EXPECT_GT(window->View().FirstShownSerial(), before);
    EXPECT_EQ(HtmlView(*window).PiecesShown(), 1u);
    EXPECT_GT(HtmlView(*window).PieceCount(), 5u);
    EXPECT_NE(PageText(*window).find("In the beginning God created"), std::string::npos);
    EXPECT_EQ(PageText(*window).find("put in a coffin in Egypt"), std::string::npos);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double longestGap = 0;
    ASSERT_TRUE(WaitFor([&] {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        return window->View().ShownSerial() > before && window->View().IsPageShown();
    }, 30000));
    EXPECT_EQ(HtmlView(*window).PiecesShown(), HtmlView(*window).PieceCount());
    EXPECT_LT(longestGap, 500.0) << "the window did not answer for " << longestGap << " ms";
    const std::string text = PageText(*window);
    EXPECT_NE(text.find("put in a coffin in Egypt"), std::string::npos);
    // Every verse once, in order: a piece's first words go on in the
    // paragraph before them.
    const std::size_t first = text.find("In the beginning God created");
    const std::size_t last50 = text.find("put in a coffin in Egypt");
    EXPECT_LT(first, last50);
    EXPECT_EQ(text.find("In the beginning God created", first + 1), std::string::npos);
}

}  // namespace
}  // namespace quillmere::guitest

#endif
