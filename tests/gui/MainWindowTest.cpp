// The main window as a user drives it, under X with real input.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/bmpbuttn.h>
#include <wx/msgdlg.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

#include "GuiTestSupport.h"
#include "render/PageStyle.h"

namespace quillmere::guitest {
namespace {

using MainWindowTest = WindowFixture;

TEST_F(MainWindowTest, StartsOnTheWelcomePageWithOneHistoryEntry) {
    Open("start");
    EXPECT_NE(PageText(*window).find("Books of the Bible"), std::string::npos);
    EXPECT_EQ(Entries(), std::vector<std::string>{"about:welcome"});
    EXPECT_EQ(window->History().Cursor(), -1);
    EXPECT_EQ(window->GetTitle(), "Quillmere");
    EXPECT_EQ(window->Field()->GetValue(), "about:welcome");
    window->GoBack();
    window->GoForward();
    EXPECT_EQ(window->History().Cursor(), -1);
}

TEST_F(MainWindowTest, TypedReferenceShowsTheVerseSetsTitleAndHistory) {
    Open("typed");
    Search("John 3:16");
    EXPECT_NE(PageText(*window).find("For God so loved the world"), std::string::npos);
    EXPECT_EQ(window->GetTitle(), "John 3:16 - Quillmere");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"about:welcome", "John 3:16"}));
    EXPECT_EQ(window->Field()->GetCount(), 2u);
}

TEST_F(MainWindowTest, BackAndForwardRestoreTheScrollPosition) {
    SKIP_WITHOUT_WEB_VIEW("reads the scroll position through the page script");
    Open("backforward");
    Search("love");
    window->View().ScrollTo({0, 4000});
    ASSERT_TRUE(WaitFor([this] { return window->View().ScrollPosition().y > 1000; }));
    Settle(300);
    const int middle = window->View().ScrollPosition().y;
    ASSERT_EQ(PageScript(*window, "String(window.scrollY)"), std::to_string(middle));

    wxUIActionSimulator sim;
    sim.MouseMove(window->GetScreenPosition() + wxPoint(20, 20));
    unsigned long before = window->View().ShownSerial();
    ClickAt(window->FindWindow("Back")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->History().Cursor(), 0);
    EXPECT_EQ(window->Field()->GetValue(), "about:welcome");
    EXPECT_EQ(window->GetTitle(), "about:welcome - Quillmere");
    EXPECT_NE(PageText(*window).find("Books of the Bible"), std::string::npos);
    EXPECT_EQ(PageScript(*window, "String(window.scrollY)"), "0");

    before = window->View().ShownSerial();
    ClickAt(window->FindWindow("Forward")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->History().Cursor(), 1);
    ASSERT_TRUE(WaitFor([this, middle] { return PageScript(*window, "String(window.scrollY)") == std::to_string(middle); }))
        << "scrolled to " << PageScript(*window, "String(window.scrollY)");

    // A second Forward does nothing; Back at the first entry does nothing.
    window->GoForward();
    EXPECT_EQ(window->History().Cursor(), 1);
    window->GoBack();
    ASSERT_TRUE(WaitShown(*window));
    window->GoBack();
    EXPECT_EQ(window->History().Cursor(), 0);
}

TEST_F(MainWindowTest, ClickedLinkRunsItsTargetAndDropsForwardEntries) {
    Open("link");
    Search("John 3:16");
    window->GoBack();
    ASSERT_TRUE(WaitShown(*window));
    // Back on the welcome page: follow a link from there.
    const unsigned long before = window->View().ShownSerial();
    const wxPoint john = ScreenPointOf(*window, "a", "John");
    ASSERT_NE(john, wxDefaultPosition);
    ClickAt(john);
    ASSERT_TRUE(WaitNewPage(*window, before));
    const std::string target = window->Field()->GetValue().utf8_string();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"about:welcome", target}));
    EXPECT_EQ(window->History().Cursor(), -1);
    EXPECT_EQ(window->GetTitle(), target + " - Quillmere");
    EXPECT_NE(PageText(*window).find("In the beginning was the Word"), std::string::npos);

    // The verse page's own heading link "John" leads to the chapter "John 3".
    Search("John 3:16");
    const unsigned long next = window->View().ShownSerial();
    ClickAt(ScreenPointOf(*window, "a", "John"));
    ASSERT_TRUE(WaitNewPage(*window, next));
    EXPECT_EQ(window->Field()->GetValue(), "John 3");
    EXPECT_NE(PageText(*window).find("There was a man of the Pharisees"), std::string::npos);
}

TEST_F(MainWindowTest, CommonWordAnsweredNoKeepsThePageButAddsTheEntry) {
    Open("confirm");
    Search("John 3:16");
    window->SetConfirmAnswerForTesting(wxID_NO);
    const unsigned long before = window->View().ShownSerial();
    TypeIntoField(*window, "the");
    PressKey(WXK_RETURN);
    Settle(300);
    EXPECT_EQ(window->View().ShownSerial(), before);
    EXPECT_NE(PageText(*window).find("For God so loved"), std::string::npos);
    EXPECT_EQ(Entries().back(), "the");
    EXPECT_EQ(window->GetTitle(), "the - Quillmere");
}

TEST_F(MainWindowTest, KeysTypedIntoThePageGoToTheSearchField) {
    Open("pagekeys");
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 600));
    window->Field()->ChangeValue("");
    wxUIActionSimulator sim;
    sim.Text("john3");
    ASSERT_TRUE(WaitFor([this] { return window->Field()->GetValue() == "john3"; }))
        << window->Field()->GetValue();
    sim.Char(' ');
    sim.Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([this] { return window->Field()->GetValue() == "john"; }));
    sim.Text("3");
    ASSERT_TRUE(WaitFor([this] { return window->Field()->GetValue() == "john3"; }));
    const unsigned long before = window->View().ShownSerial();
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_NE(PageText(*window).find("There was a man of the Pharisees"), std::string::npos);
    EXPECT_EQ(window->GetTitle(), "john3 - Quillmere");
}

// The page after a long one is shown in the spare view; it must behave as
// any page: what it shows, keys typed into it, its links, Back to the long
// page, and the next page after that.
TEST_F(MainWindowTest, PagesAfterALongPageBehaveAsAnyOther) {
#ifdef QUILLMERE_HTML_PAGE_VIEW
    GTEST_SKIP() << "HTML page view: it has no spare web view";
#else
    Open("afterlong");
    window->SetConfirmAnswerForTesting(wxID_YES);
    Search("the");
    // Its verses wrap at the window's edge like a short page's.
    EXPECT_EQ(PageScript(*window, "String(document.documentElement.scrollWidth <= window.innerWidth)"), "true")
        << PageScript(*window, "document.documentElement.scrollWidth + ' > ' + window.innerWidth");
    const wxWebView* longView = WebPage(*window).WebView();
    ASSERT_TRUE(WaitFor([this] { return WebPage(*window).SpareStandingBy(); }));
    Search("John 3");
    EXPECT_NE(WebPage(*window).WebView(), longView);
    EXPECT_EQ(WebPage(*window).WebView()->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(WebPage(*window).WebView()->GetSize(), window->View().Window()->GetClientSize());
    std::string text = PageText(*window);
    EXPECT_NE(text.find("There was a man of the Pharisees"), std::string::npos);
    EXPECT_EQ(text.find("In the beginning God created"), std::string::npos);
    EXPECT_EQ(window->GetTitle(), "John 3 - Quillmere");

    // Its links run; keys typed into it reach the field.
    const unsigned long before = window->View().ShownSerial();
    ClickAt(ScreenPointOf(*window, "a[href=\"related:John 3:16\"]", "16"));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "related:John 3:16");
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 400));
    window->Field()->ChangeValue("");
    wxUIActionSimulator sim;
    sim.Text("rom8");
    ASSERT_TRUE(WaitFor([this] { return window->Field()->GetValue() == "rom8"; })) << window->Field()->GetValue();

    // Back to the long page, then on to a short one again.
    window->GoBack();
    ASSERT_TRUE(WaitShown(*window));
    window->GoBack();
    ASSERT_TRUE(WaitShown(*window));
    EXPECT_EQ(window->GetTitle(), "the - Quillmere");
    EXPECT_NE(PageText(*window).find("In the beginning God created"), std::string::npos);
    ASSERT_TRUE(WaitFor([this] { return WebPage(*window).SpareStandingBy(); }));
    Search("Romans 8:28");
    text = PageText(*window);
    EXPECT_NE(text.find("all things work together for good"), std::string::npos);
    EXPECT_EQ(text.find("In the beginning God created"), std::string::npos);
    EXPECT_EQ(WebPage(*window).WebView()->GetPosition(), wxPoint(0, 0));
#endif
}

// Windows closed while the page view is busy: with the spare view swapped
// in, and with a long page still arriving. The page view and the web views
// it made go in either order without one reaching the other once it is gone
// (the sanitizer build stops the test at the first such reach).
TEST_F(MainWindowTest, ClosesWhileALongPageArrivesAndAfterTheSpareWasSwappedIn) {
#ifdef QUILLMERE_HTML_PAGE_VIEW
    GTEST_SKIP() << "HTML page view: it has no spare web view";
#else
    const auto closeWindow = [this] {
        window->Close(true);
        window = nullptr;
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.GetCount() == 0; }));
        Settle(100);
    };
    // The spare view in front, the long page's view emptying out of sight.
    Open("close-swapped");
    window->SetConfirmAnswerForTesting(wxID_YES);
    Search("the");
    const wxWebView* longView = WebPage(*window).WebView();
    ASSERT_TRUE(WaitFor([this] { return WebPage(*window).SpareStandingBy(); }));
    Search("John 3");
    ASSERT_NE(WebPage(*window).WebView(), longView);
    closeWindow();

    // A long page whose first screen is shown and whose rest is arriving,
    // then one closed before anything of it has arrived.
    for (const bool firstScreen : {true, false}) {
        SCOPED_TRACE(firstScreen);
        Open(firstScreen ? "close-arriving" : "close-at-once");
        window->SetConfirmAnswerForTesting(wxID_YES);
        const unsigned long before = window->View().FirstShownSerial();
        window->Field()->ChangeValue("the");
        window->Search();
        if (firstScreen) {
            ASSERT_TRUE(WaitFor([this, before] { return window->View().FirstShownSerial() > before; }));
        } else {
            EXPECT_EQ(window->View().FirstShownSerial(), before);
        }
        closeWindow();
    }
#endif
}

// The page view alone in a window of the test's: the view destroyed first
// takes its windows with it; the window destroyed first leaves the view with
// no window, and the view then goes without reaching the destroyed ones.
TEST(PageViewLifetime, ThePageViewAndItsWindowsGoInEitherOrder) {
    struct Listener : PageViewListener {
        void PageLinkClicked(const wxString&) override {}
        void PageLeftUp() override {}
        void PageRightUp() override {}
        void PageCtrlWheel(int) override {}
        bool PageKey(const wxString&, bool, bool, bool) override { return false; }
    } listener;
    Settings settings;
    FreshSettings(settings, TempFolder("lifetime"));
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "lifetime", wxPoint(0, 0), wxSize(600, 400));
        auto view = MakePageView(frame, settings.preferences, listener);
        frame->Show();
        view->SetPage(BodyTag(settings.preferences) + "<table cellpadding=15><tr><td>In the beginning");
        ASSERT_TRUE(WaitFor([&view] { return view->IsPageShown(); }));
        if (viewFirst) {
            view.reset();
            EXPECT_EQ(frame->GetChildren().GetCount(), 0u);
            frame->Destroy();
        } else {
            frame->Destroy();
            ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.GetCount() == 0; }));
            EXPECT_EQ(view->Window(), nullptr);
#ifndef QUILLMERE_HTML_PAGE_VIEW
            EXPECT_EQ(static_cast<WebPageView&>(*view).WebView(), nullptr);
#endif
            view.reset();
        }
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.GetCount() == 0; }));
        Settle(100);
    }
}

TEST_F(MainWindowTest, UpAndDownInTheFieldScrollThePage) {
    Open("fieldkeys");
    Search("love");
    TypeIntoField(*window, "");
    for (int i = 0; i < 5; ++i) PressKey(WXK_DOWN);
    ASSERT_TRUE(WaitFor([this] { return window->View().ScrollPosition().y >= 200; }));
    const int down = window->View().ScrollPosition().y;
    PressKey(WXK_PAGEDOWN);
    ASSERT_TRUE(WaitFor([this, down] { return window->View().ScrollPosition().y > down; }));
    Settle(300);
    const int afterDown = window->View().ScrollPosition().y;
    PressKey(WXK_UP);
    ASSERT_TRUE(WaitFor([this, afterDown] { return window->View().ScrollPosition().y < afterDown; }));
    EXPECT_EQ(window->Field()->GetValue(), "love");  // the list never opened or moved
}

TEST_F(MainWindowTest, ViewSizesResizeTheWindowAndSwitchTheBanner) {
    Open("view");
    Command("view:720p");
    Settle(300);
    EXPECT_EQ(window->GetSize(), wxSize(1280, 720));
    EXPECT_EQ(window->BannerControl()->GetSize().x, 399);
    EXPECT_EQ(Entries().back(), "view:720p");
    EXPECT_EQ(window->GetTitle(), "view:720p - Quillmere");
    const int helpBefore = window->HelpControl()->GetPosition().x;

    Command("view:480p");
    Settle(300);
    EXPECT_EQ(window->GetSize(), wxSize(854, 480));
    EXPECT_EQ(window->BannerControl()->GetSize().x, 106);
    EXPECT_LT(window->HelpControl()->GetPosition().x, helpBefore);
    EXPECT_EQ(settings.preferences.window.width, 854);
    EXPECT_EQ(settings.preferences.window.height, 480);
}

// The shortcuts work wherever the keyboard focus is: in the field (the
// window's shortcuts) and in the page (the page reports its keys).
TEST_F(MainWindowTest, ShortcutsWorkFromTheFieldAndFromThePage) {
    Open("shortcuts");
    Search("John 3:16");
    Search("John 3");
    enum class Focus { Field, Page };
    enum class Then { Shows, FieldSelected, PageFocused };
    struct Step {
        Focus from;
        int key;
        int modifiers;
        Then then;
        const char* field;  // the field's text afterwards
    };
    const Step steps[] = {
        {Focus::Field, WXK_LEFT, wxMOD_ALT, Then::Shows, "John 3:16"},
        {Focus::Page, WXK_LEFT, wxMOD_ALT, Then::Shows, "about:welcome"},
        {Focus::Page, WXK_RIGHT, wxMOD_ALT, Then::Shows, "John 3:16"},
        {Focus::Field, WXK_RIGHT, wxMOD_ALT, Then::Shows, "John 3"},
        {Focus::Page, 'l', wxMOD_CONTROL, Then::FieldSelected, "John 3"},
        {Focus::Page, WXK_F6, wxMOD_NONE, Then::FieldSelected, "John 3"},
        {Focus::Field, WXK_F6, wxMOD_NONE, Then::PageFocused, "John 3"},
        {Focus::Field, 'l', wxMOD_CONTROL, Then::FieldSelected, "John 3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.from == Focus::Page ? "in the page, " : "in the field, ") + "then " +
                     step.field);
        if (step.from == Focus::Page) {
            ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 500));
            ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() != window->Field(); }));
        } else {
            window->Field()->SetFocus();
            window->Field()->SetInsertionPointEnd();
            Settle(50);
        }
        const unsigned long before = window->View().ShownSerial();
        PressKey(step.key, step.modifiers);
        if (step.then == Then::Shows) {
            ASSERT_TRUE(WaitNewPage(*window, before));
        } else if (step.then == Then::PageFocused) {
            // F6 goes between the field and the page.
            ASSERT_TRUE(WaitFor([this] {
                return wxWindow::FindFocus() != window->Field() &&
                       PageScript(*window, "String(document.hasFocus())") == "true";
            }));
        } else {
            ASSERT_TRUE(WaitFor([this] {
                long from = 0;
                long to = 0;
                window->Field()->GetSelection(&from, &to);
                return wxWindow::FindFocus() == window->Field() && from == 0 &&
                       to == static_cast<long>(window->Field()->GetValue().length());
            }));
        }
        EXPECT_EQ(window->Field()->GetValue(), step.field);
    }
    EXPECT_NE(PageText(*window).find("There was a man of the Pharisees"), std::string::npos);
    EXPECT_EQ(window->History().Count(), 3);
}

TEST_F(MainWindowTest, HelpButtonF1FindBarAndTheTypedWordMarkedInThePage) {
    SKIP_WITHOUT_WEB_VIEW("reads the selection and the marks through the page script");
    Open("help");
    unsigned long before = window->View().ShownSerial();
    ClickAt(window->FindWindow("Help")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "about:help");
    EXPECT_EQ(window->GetTitle(), "about:help - Quillmere");
    EXPECT_EQ(Entries().back(), "about:help");

    Search("John 3");
    // F1 in the page runs Help as well.
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 500));
    before = window->View().ShownSerial();
    PressKey(WXK_F1);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->GetTitle(), "about:help - Quillmere");

    // Ctrl+F opens the find bar; typing counts the matches in the page, and
    // Enter, Shift+Enter and the buttons go from match to match with the
    // count kept.
    Search("John 3");
    FindInPage("world", "5 matches");
    wxUIActionSimulator sim;
    const auto selected = [this] { return PageScript(*window, "String(window.getSelection())"); };
    ASSERT_TRUE(WaitFor([&] { return selected() == "world"; })) << selected();
    const auto selectionTop = [this] {
        return PageScript(*window, "String(Math.round(window.getSelection().getRangeAt(0).getBoundingClientRect().top "
                                   "+ window.scrollY))");
    };
    const std::string first = selectionTop();
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return selectionTop() != first; }));
    EXPECT_EQ(window->FindCountText(), "5 matches");
    PressKey(WXK_RETURN, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return selectionTop() == first; }));
    EXPECT_EQ(window->FindCountText(), "5 matches");
    wxWindow* previousButton = wxWindow::FindWindowByLabel("Previous", window->FindBarPanel());
    ASSERT_NE(previousButton, nullptr);
    ClickAt(previousButton->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitFor([&] { return selectionTop() != first; }));  // wrapped round to the last
    EXPECT_EQ(window->FindCountText(), "5 matches");
    window->FindText()->SetFocus();
    sim.Text("zq");
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText() == "No matches"; })) << window->FindCountText();
    window->FindText()->ChangeValue("");
    window->FindText()->SetFocus();
    sim.Text("x");
    sim.Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText().empty(); })) << window->FindCountText();
    // The same text on another page is counted anew.
    Search("Romans 5");
    PressKey('f', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return window->FindText()->HasFocus(); }));
    sim.Text("world");
    ASSERT_TRUE(WaitFor([this] { return window->FindCountText() == "2 matches"; })) << window->FindCountText();
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return !window->FindBarPanel()->IsShown(); }));
    EXPECT_EQ(selected(), "");

    // A word typed into the field is marked in the page about a second later.
    Search("John 3");
    before = window->View().ShownSerial();
    TypeIntoField(*window, "world");
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(PageScript(*window, "String(document.querySelectorAll('span[style*=red]').length)"), "5");
    EXPECT_EQ(window->GetTitle(), "John 3 - Quillmere");  // marking runs no query
}

}  // namespace
}  // namespace quillmere::guitest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "test_gui needs an X display (run it under xvfb-run -a)\n");
        return 1;
    }
    // A failed toolkit check is a failed test, never a dialog that waits.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                          const wxString& msg) {
        ADD_FAILURE() << "toolkit check failed at " << file << ":" << line << " in " << func << ": " << cond
                      << " " << msg;
    });
    quillmere::guitest::InstallFakeBrowser();
    quillmere::PreparePageViewProcess();
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    wxTheApp->SetExitOnFrameDelete(false);
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
