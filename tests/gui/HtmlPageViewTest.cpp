// The HTML page view (the program built with QUILLMERE_PAGE_VIEW=html) as a
// user drives it: Back to where the reader was, find in page with every
// match marked, a long page that shows its first piece at once and the rest
// while the window keeps answering, and the end of the longest page at once. (Links, the selection and the keys are tested with the
// window's other tests, which run with either view.)
#include <gtest/gtest.h>

#ifdef QUILLMERE_HTML_PAGE_VIEW

#include <algorithm>
#include <chrono>
#include <deque>

#include <wx/image.h>
#include <wx/log.h>

#include <wx/html/htmlcell.h>
#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "app/HtmlPageView.h"
#include "app/PageHtmlWindow.h"
#include "render/ThemeColours.h"

namespace quillmere::guitest {
namespace {

using HtmlPageViewTest = WindowFixture;

HtmlPageView& HtmlView(MainWindow& w) { return static_cast<HtmlPageView&>(w.View()); }

// What the X server shows of the page, read by another program.
wxImage PageOnScreen(MainWindow& w) {
    const wxRect r = w.View().Window()->GetScreenRect();
    const std::string path = std::string(QUILLMERE_TEST_TMP) + "/gui/html-page.png";
    std::filesystem::create_directories(std::string(QUILLMERE_TEST_TMP) + "/gui");
    std::atomic<bool> done = false;
    std::thread grab([&] {
        Shell("import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
              std::to_string(r.x) + "+" + std::to_string(r.y) + " +repage '" + path + "'");
        done = true;
    });
    WaitFor([&done] { return done.load(); }, 20000);
    grab.join();
    wxImage image;
    wxLogNull quiet;
    image.LoadFile(path, wxBITMAP_TYPE_PNG);
    return image;
}

// The separate patches of the colour in the picture (pixels touching side
// by side or one above the other make one), leaving out those of a few
// pixels: the insides of letters (the "o" of a marked word).
int PatchesOf(const wxImage& image, Colour colour) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::vector<char> seen(static_cast<std::size_t>(width) * height, 0);
    const auto is = [&](int x, int y) {
        return image.GetRed(x, y) == colour.red && image.GetGreen(x, y) == colour.green && image.GetBlue(x, y) == colour.blue;
    };
    int patches = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[static_cast<std::size_t>(y) * width + x] || !is(x, y)) continue;
            std::deque<std::pair<int, int>> todo{{x, y}};
            seen[static_cast<std::size_t>(y) * width + x] = 1;
            int size = 0;
            while (!todo.empty()) {
                const auto [px, py] = todo.front();
                todo.pop_front();
                ++size;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = px + dx;
                    const int ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    char& mark = seen[static_cast<std::size_t>(ny) * width + nx];
                    if (mark || !is(nx, ny)) continue;
                    mark = 1;
                    todo.emplace_back(nx, ny);
                }
            }
            if (size >= 80) ++patches;
        }
    }
    return patches;
}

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

// Every match is marked in the found colour as the reader sees it, the one
// gone to is selected instead, and all marks go with the find bar.
TEST_F(HtmlPageViewTest, FindMarksEveryMatchAndTheMarksGoWithTheFindBar) {
    Open("html-find-marks");
    window->SetSize(0, 0, 1280, 900);
    Search("John 3");
    const Colour found = ThemeColoursOf(ThemeRole::FoundText, ThemeOf(settings.preferences.backgroundColour)).background;
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 0);
    FindInPage("world", "5 matches");
    Settle(200);
    // Five in the page: four marked, the fifth selected.
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 4);
    PressKey(WXK_RETURN);
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 4);
    // A search for a word not in the page leaves no mark.
    window->FindText()->SetFocus();
    wxUIActionSimulator().Text("zq");
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText() == "No matches"; })) << window->FindCountText();
    Settle(200);
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 0);
    window->FindText()->SetValue("");
    wxUIActionSimulator().Text("loved");
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText() == "2 matches"; })) << window->FindCountText();
    Settle(200);
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 1);
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return !window->FindBarPanel()->IsShown(); }));
    Settle(200);
    EXPECT_EQ(PatchesOf(PageOnScreen(*window), found), 0);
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

// The 'the' page (six megabytes): its height and scroll range are the
// whole page's as soon as its first screen shows, Ctrl+End shows its last
// verse at once, and going back up fills the parts in between while what
// the reader sees stays where it is.
TEST_F(HtmlPageViewTest, TheWholeOfTheLongestPageIsInReachAndCtrlEndShowsItsEnd) {
    Open("html-the");
    window->SetConfirmAnswerForTesting(wxID_YES);
    const unsigned long before = window->View().ShownSerial();
    window->Field()->ChangeValue("the");
    window->Search();
    ASSERT_GT(window->View().FirstShownSerial(), before);
    HtmlPageView& view = HtmlView(*window);
    PageHtmlWindow* html = view.Html();
    const int screen = html->GetClientSize().y;
    // Some 24,000 verses of one line or two: far more than a megabyte's.
    EXPECT_GT(html->PageHeight(), 20000 * screen / 40);
    EXPECT_LT(view.PiecesShown(), view.PieceCount() / 4);

    view.Focus();
    PressKey(WXK_END, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] {
        return view.SightFilled() && view.ScrollPosition().y + screen >= html->PageHeight() - 16;
    }, 5000)) << view.ScrollPosition().y << " of " << html->PageHeight();
    EXPECT_LT(view.PiecesShown(), view.PieceCount() / 2);
    EXPECT_NE(PageText(*window).find("The grace of our Lord Jesus Christ"), std::string::npos);

    // Up a few screens: what the window shows is filled in, and the last
    // verse stays below it by the distance scrolled.
    std::vector<PageHtmlWindow::CellStart> starts;
    const wxString text = html->CellText(starts);
    const std::size_t grace = text.find("grace of our Lord Jesus Christ [");
    ASSERT_NE(grace, wxString::npos);
    const wxHtmlCell* last = nullptr;
    for (const auto& s : starts) if (s.at <= grace) last = s.cell;
    ASSERT_TRUE(last);
    // Up page by page, each looked at: the parts filled above the window
    // and in it move nothing the reader sees, so each step moves the last
    // verse down by about the window's height, the page below it by nothing.
    const int belowIt = html->PageHeight() - last->GetAbsPos().y;
    int below = last->GetAbsPos().y - view.ScrollPosition().y;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        PressKey(WXK_PAGEUP);
        ASSERT_TRUE(WaitFor([&] { return view.SightFilled(); }, 5000));
        Settle(100);
        const int now = last->GetAbsPos().y - view.ScrollPosition().y;
        EXPECT_GT(now - below, screen * 9 / 10);
        EXPECT_LT(now - below, screen * 11 / 10);
        EXPECT_EQ(html->PageHeight() - last->GetAbsPos().y, belowIt);
        below = now;
    }
    EXPECT_GT(view.PiecesShown(), 5u);

    // Ctrl+Home: the start again.
    PressKey(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return view.ScrollPosition().y == 0 && view.SightFilled(); }, 5000));
}

}  // namespace
}  // namespace quillmere::guitest

#endif
