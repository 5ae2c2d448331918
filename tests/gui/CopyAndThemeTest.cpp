// Copy with reference (the shortcut and the page's keyboard menu put plain
// text and HTML on the clipboard), and the window following the desktop
// from a light theme to a dark one and back while it runs.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/types.h>
#include <unistd.h>

#include <wx/timer.h>

#include "GuiTestSupport.h"
#include "app/DesktopTheme.h"
#include "render/ThemeColours.h"

namespace quillmere::guitest {
namespace {

const std::string John316 =
    "\"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life.\" John 3:16 KJV";

using CopyWithReferenceTest = WindowFixture;

TEST_F(CopyWithReferenceTest, TheShortcutPutsTextAndHtmlOnTheClipboard) {
    SKIP_WITHOUT_WEB_VIEW("selects through the page script");
    Open("cite");
    Search("John 3");
    // A word of verse 16 selected, the page holding the keys.
    PageScript(*window,
               "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
               "for(var n=w.nextNode();n;n=w.nextNode()){var i=n.data.indexOf('so loved');"
               "if(i>=0){var r=document.createRange();r.setStart(n,i+3);r.setEnd(n,i+8);"
               "var s=window.getSelection();s.removeAllRanges();s.addRange(r);return 'ok';}}return '';})()");
    window->View().Focus();
    Settle(200);
    // Ctrl+Shift+C: the selected word's verse with its reference, in both forms.
    PressKey('C', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([] { return ClipboardByXclip() == John316; })) << ClipboardByXclip();
    const std::string html = ClipboardByXclip("text/html");
    EXPECT_NE(html.find("<p>&quot;For God so loved the world"), std::string::npos) << html;
    EXPECT_NE(html.find("everlasting life.&quot; John 3:16 KJV</p>"), std::string::npos) << html;
    EXPECT_EQ(window->LastClipboard().utf8_string(), John316);
    // The window's own copy is not taken for a reference to show.
    EXPECT_EQ(window->GetTitle(), "John 3 - Quillmere");

    // The choices of the settings: the reference first, verse numbers, brackets.
    settings.preferences.citation = {CitationReference::Before, false, true, CitationSupplied::Brackets};
    Search("Jn 3:5-6");
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(700, 500));
    PressKey('C', wxMOD_CONTROL | wxMOD_SHIFT);
    const std::string passage =
        "John 3:5-6 \"5 Jesus answered, Verily, verily, I say unto thee, Except a man be born of water and [of] the "
        "Spirit, he cannot enter into the kingdom of God. 6 That which is born of the flesh is flesh; and that which "
        "is born of the Spirit is spirit.\"";
    ASSERT_TRUE(WaitFor([&] { return ClipboardByXclip() == passage; })) << ClipboardByXclip();
    EXPECT_NE(ClipboardByXclip("text/html").find("<sup>5</sup> Jesus answered"), std::string::npos);
}

TEST_F(CopyWithReferenceTest, ThePagesKeyboardMenuCopiesWithReference) {
    Open("menu");
    Search("John 3:16");
    // Both keys open the menu; its first command is chosen with the keys.
    for (const int modifiers : {wxMOD_NONE, wxMOD_SHIFT}) {
        SCOPED_TRACE(modifiers == wxMOD_NONE ? "Menu" : "Shift+F10");
        // A click in the page: nothing selected, the clipboard emptied.
        ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(700, 500));
        ASSERT_TRUE(WaitFor([] { return ClipboardByXclip().empty(); }));
        bool opened = false;
        wxTimer chooser;
        chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!window->PageMenuOpen()) return;
            opened = true;
            chooser.Stop();
            wxUIActionSimulator sim;
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        });
        chooser.Start(100);
        // The simulator has no Menu key of its own: the X server's is pressed.
        if (modifiers == wxMOD_NONE) {
            Shell("xdotool key Menu");
        } else {
            PressKey(WXK_F10, modifiers);
        }
        ASSERT_TRUE(WaitFor([&] { return opened; })) << "the menu did not open";
        ASSERT_TRUE(WaitFor([&] { return !window->PageMenuOpen(); })) << "the menu did not close";
        ASSERT_TRUE(WaitFor([] { return ClipboardByXclip() == John316; })) << ClipboardByXclip();
        Settle(300);
        EXPECT_FALSE(window->PageMenuOpen());  // opened once for the key
    }
    // The right button still looks the selection up: nothing selected, no page.
    const int entries = window->History().Count();
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(700, 500), wxMOUSE_BTN_RIGHT);
    Settle(300);
    EXPECT_EQ(window->History().Count(), entries);
    EXPECT_FALSE(window->PageMenuOpen());
}

// A word selected in the page is looked up in the dictionaries with Ctrl+K
// and from the page's own menu; the page is a page of the history.
TEST_F(CopyWithReferenceTest, TheSelectedWordIsLookedUpInTheDictionaries) {
    SKIP_WITHOUT_WEB_VIEW("selects through the page script");
    Open("lookup");
    Search("John 3:16");
    const auto selectLoved = [this] {
        PageScript(*window,
                   "(function(){var w=document.createTreeWalker(document.body,NodeFilter.SHOW_TEXT);"
                   "for(var n=w.nextNode();n;n=w.nextNode()){var i=n.data.indexOf('so loved');"
                   "if(i>=0){var r=document.createRange();r.setStart(n,i+3);r.setEnd(n,i+8);"
                   "var s=window.getSelection();s.removeAllRanges();s.addRange(r);return 'ok';}}return '';})()");
        window->View().Focus();
        Settle(200);
    };
    selectLoved();
    unsigned long before = window->View().ShownSerial();
    PressKey('K', wxMOD_CONTROL);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "dictionary:loved");
    EXPECT_NE(PageText(*window).find("G25"), std::string::npos);

    window->GoBack();
    ASSERT_TRUE(WaitShown(*window));
    EXPECT_EQ(window->GetTitle(), "John 3:16 - Quillmere");
    selectLoved();
    // The menu's fifth command.
    bool opened = false;
    wxTimer chooser;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!window->PageMenuOpen()) return;
        opened = true;
        chooser.Stop();
        wxUIActionSimulator sim;
        for (int i = 0; i < 5; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    chooser.Start(100);
    before = window->View().ShownSerial();
    PressKey(WXK_F10, wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return opened; })) << "the menu did not open";
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "dictionary:loved");
}

// An XSETTINGS daemon of the test's own, which the toolkit follows as it
// follows a desktop's: the theme's name changes while the window runs.
class DesktopThemeTest : public WindowFixture {
protected:
    void SetTheme(const std::string& name) {
        std::ofstream(config) << "Net/ThemeName \"" << name << "\"\n";
        if (daemon > 0) {
            kill(daemon, SIGHUP);
            return;
        }
        daemon = fork();
        if (daemon == 0) {
            execlp("xsettingsd", "xsettingsd", "-c", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    void TearDown() override {
        WindowFixture::TearDown();
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
    }
    std::string PageColour(const std::string& selector, const std::string& property) {
        return PageScript(*window, "getComputedStyle(document.querySelector('" + selector + "'))." + property);
    }
    static std::string Rgb(Colour c) {
        return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
    }
    void Shoot(const std::string& name) {
        window->Raise();
        wxUIActionSimulator().MouseMove(window->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
        Settle(400);
        Shell("import -window root -crop " + std::to_string(window->GetRect().width) + "x" +
              std::to_string(window->GetRect().height) + "+" + std::to_string(window->GetRect().x) + "+" +
              std::to_string(window->GetRect().y) + " +repage '" + std::string(QUILLMERE_SCREENSHOTS) + "/" + name +
              ".png'");
    }

    std::string config = std::string(QUILLMERE_TEST_TMP) + "/gui/xsettingsd.conf";
    pid_t daemon = -1;
};

TEST_F(DesktopThemeTest, ThePageFollowsTheDesktopFromLightToDarkAndBack) {
    SKIP_WITHOUT_WEB_VIEW("reads the colours through the page script");
    SetTheme("Adwaita");
    Settle(500);
    Open("theme");
    window->SetSize(0, 0, 1280, 800);
    Search("John 3");
    const Colour light = settings.preferences.backgroundColour;
    ASSERT_EQ(ThemeOf(light), PageTheme::Light);
    std::filesystem::create_directories(QUILLMERE_SCREENSHOTS);
    Shoot("theme-light-john3");
    Search("Ps 119");
    window->View().ScrollTo({0, 3000});
    ASSERT_TRUE(WaitFor([this] { return window->View().ScrollPosition().y > 300; }))
        << PageScript(*window, "document.body.scrollHeight+','+window.scrollY+','+window.innerHeight");
    const int y = window->View().ScrollPosition().y;

    const unsigned long before = window->View().ShownSerial();
    SetTheme("Adwaita-dark");
    ASSERT_TRUE(WaitFor([this] { return window->Theme().Switches() == 1; })) << "no change of the system colours";
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(ThemeOf(settings.preferences.backgroundColour), PageTheme::Dark);
    EXPECT_EQ(settings.preferences.textColour, settings.platform.windowTextColour);
    EXPECT_EQ(PageColour("body", "backgroundColor"), Rgb(settings.preferences.backgroundColour));
    EXPECT_EQ(PageColour("h1", "color"), Rgb(ThemeColourOf(ThemeRole::Heading, PageTheme::Dark)));
    EXPECT_EQ(PageColour("a", "color"), Rgb(settings.preferences.textColour));
    // The page stays where the reader was.
    EXPECT_TRUE(WaitFor([this, y] { return window->View().ScrollPosition().y == y; }))
        << window->View().ScrollPosition().y;
    Search("John 3");
    Shoot("theme-dark-john3");
    Search("where:love");
    Shoot("theme-dark-where");

    const unsigned long dark = window->View().ShownSerial();
    SetTheme("Adwaita");
    ASSERT_TRUE(WaitFor([this] { return window->Theme().Switches() == 2; }));
    ASSERT_TRUE(WaitNewPage(*window, dark));
    EXPECT_EQ(settings.preferences.backgroundColour, light);
    EXPECT_EQ(PageColour("h1", "color"), Rgb(ThemeColourOf(ThemeRole::Heading, PageTheme::Light)));
    Shoot("theme-light-where");
}

// A background the reader chose stays; the text colour that followed the
// desktop follows it.
TEST_F(DesktopThemeTest, TheReadersOwnColoursWin) {
    SKIP_WITHOUT_WEB_VIEW("reads the colours through the page script");
    SetTheme("Adwaita");
    Settle(500);
    Open("theme-own");
    settings.preferences.backgroundColour = {0xFF, 0xFF, 0xEE};
    Search("John 3:16");
    const unsigned long before = window->View().ShownSerial();
    SetTheme("Adwaita-dark");
    ASSERT_TRUE(WaitFor([this] { return window->Theme().Switches() == 1; }));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(settings.preferences.backgroundColour, (Colour{0xFF, 0xFF, 0xEE}));
    EXPECT_EQ(PageColour("body", "backgroundColor"), "rgb(255, 255, 238)");
    SetTheme("Adwaita");
    ASSERT_TRUE(WaitFor([this] { return window->Theme().Switches() == 2; }));
}

}  // namespace
}  // namespace quillmere::guitest
