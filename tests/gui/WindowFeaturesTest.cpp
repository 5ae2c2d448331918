// Font sizes, the clipboard, the settings dialog, the painted top bar,
// closing, and screenshots of the finished window.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <regex>
#include <sstream>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/log.h>
#include <wx/timer.h>

#include "GuiTestSupport.h"
#include "app/ClipboardText.h"
#include "app/RuntimeCall.h"
#include "app/SettingsDialog.h"
#include "data/VerseStore.h"
#include "render/PageStyle.h"

namespace quillmere::guitest {
namespace {

using WindowFeaturesTest = WindowFixture;

// What the X server shows in the rectangle, read by another program (the
// toolkit's screen device keeps its first picture of the screen).
wxImage ScreenImage(const wxRect& r, const std::string& file = {}) {
    const std::string path = file.empty() ? std::string(QUILLMERE_TEST_TMP) + "/gui/screen.png" : file;
    std::atomic<bool> done = false;
    std::thread grab([&] {
        Shell("import -window root -crop " + std::to_string(r.width) + "x" + std::to_string(r.height) + "+" +
              std::to_string(r.x) + "+" + std::to_string(r.y) + " +repage '" + path + "'");
        done = true;
    });
    WaitFor([&done] { return done.load(); }, 20000);
    grab.join();
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return image;
}

void SaveScreenshot(const wxRect& r, const std::string& name) {
    std::filesystem::create_directories(QUILLMERE_SCREENSHOTS);
    ScreenImage(r, std::string(QUILLMERE_SCREENSHOTS) + "/" + name + ".png");
}

// A command run while the window keeps answering the X server.
int WaitForShell(const std::string& command) {
    std::atomic<bool> done = false;
    int status = 0;
    std::thread run([&] {
        status = Shell(command);
        done = true;
    });
    WaitFor([&done] { return done.load(); }, 60000);
    run.join();
    return status;
}

// xclip stays behind as the clipboard's owner; its output goes nowhere, so
// it never holds the test's output open after the test has ended.
void PutOnClipboard(const std::string& text) {
    Shell("printf '%s' '" + text + "' | xclip -selection clipboard >/dev/null 2>&1");
}

// This process may hold the clipboard from an earlier test until the toolkit
// has heard that another program took it; a window opened before then would
// see the old text.
bool ClipboardHereIs(const std::string& text) {
    wxString got;
    quillmere::ClipboardText reader([&got](const wxString& answer) { got = answer; });
    return WaitFor([&] {
        if (got.utf8_string() == text) return true;
        reader.Request();
        return false;
    });
}

std::string FontSizeOfPage(MainWindow& w) { return PageScript(w, "getComputedStyle(document.body).fontSize"); }

// Runs the action once the settings dialog is open (inside its modal loop).
void WhenSettingsOpen(MainWindow& w, std::function<void(SettingsDialog&)> action) {
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, &w, action](wxTimerEvent&) {
        if (!w.ShownSettingsDialog()) return;
        timer->Stop();
        action(*w.ShownSettingsDialog());
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(50);
}

class PaintedBandTest : public WindowFixture {
protected:
    void Configure() override {
        // A white picture only 40 pixels high: its strip fills the band's
        // upper 40 rows only.
        wxImage white(300, 40);
        white.SetRGB(wxRect(0, 0, 300, 40), 255, 255, 255);
        const std::string path = folder + "white.jpg";
        white.SaveFile(path, wxBITMAP_TYPE_JPEG);
        UseBackgroundImage(settings.preferences, path);
    }
};

TEST_F(PaintedBandTest, BackgroundImageGivesADarkenedBandBehindTheTopBar) {
    Open("band");
    window->Raise();
    window->Refresh();
    Settle(500);
    const wxPoint origin = window->GetClientAreaOrigin() + window->GetScreenPosition();
    wxImage top;
    // What was on the screen before stays there until the window has painted.
    WaitFor([&] {
        top = ScreenImage(wxRect(origin, wxSize(600, 60)));
        return std::abs(top.GetRed(2, 2) - 225) <= 3 && std::abs(top.GetBlue(2, 2) - 225) <= 3;
    }, 5000);
    // Grey 225 wherever the band shows (JPEG may be off by a step or two).
    EXPECT_NEAR(top.GetRed(2, 2), 225, 3);
    EXPECT_NEAR(top.GetGreen(2, 2), 225, 3);
    EXPECT_NEAR(top.GetBlue(2, 2), 225, 3);
    EXPECT_EQ(HeadingStyle(settings.preferences), "");
}

TEST_F(WindowFeaturesTest, CtrlWheelAndCtrlKeysChangeTheFontSize) {
    SKIP_WITHOUT_WEB_VIEW("reads the font size through the page script");
    Open("fontsize");
    const std::string standard = FontSizeOfPage(*window);
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 500));
    Shell("xdotool keydown ctrl click 4 keyup ctrl");  // the wheel turned up
    ASSERT_TRUE(WaitFor([this] { return settings.preferences.fontSize == 14; })) << settings.preferences.fontSize;
    ASSERT_TRUE(WaitFor([this] { return FontSizeOfPage(*window).starts_with("18.66"); })) << FontSizeOfPage(*window);
    Shell("xdotool keydown ctrl click 5 click 5 keyup ctrl");  // down twice
    ASSERT_TRUE(WaitFor([this] { return settings.preferences.fontSize == 12; })) << settings.preferences.fontSize;

    TypeIntoField(*window, "");
    PressKey('=', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return settings.preferences.fontSize == 13; })) << settings.preferences.fontSize;
    PressKey('-', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return settings.preferences.fontSize == 12; }));
    PressKey('0', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return settings.preferences.fontSize == -1; }));
    ASSERT_TRUE(WaitFor([&] { return FontSizeOfPage(*window) == standard; }));
}

class AutoPasteTest : public WindowFixture {
protected:
    void Configure() override {
        settings.preferences.autoPaste = true;
        PutOnClipboard("John 3:16");
        ASSERT_TRUE(ClipboardHereIs("John 3:16"));
    }
};

TEST_F(AutoPasteTest, ShowsReferencesCopiedAfterStartOnly) {
    Open("autopaste");
    EXPECT_EQ(window->LastClipboard(), "John 3:16");
    Settle(2500);
    EXPECT_EQ(window->GetTitle(), "Quillmere");  // what was there at start is not shown

    PutOnClipboard("Romans 8:28");
    ASSERT_TRUE(WaitFor([this] { return window->GetTitle() == "Romans 8:28 - Quillmere"; }, 6000))
        << window->GetTitle();
    ASSERT_TRUE(WaitShown(*window));
    EXPECT_NE(PageText(*window).find("all things work together for good"), std::string::npos);
    EXPECT_EQ(Entries().back(), "Romans 8:28");

    PutOnClipboard("love one another");
    Settle(2500);
    EXPECT_EQ(window->GetTitle(), "Romans 8:28 - Quillmere");
    PutOnClipboard("Jn 3:16");
    ASSERT_TRUE(WaitFor([this] { return Entries().back() == "Jn 3:16"; }, 6000)) << Entries().back();
    ASSERT_TRUE(WaitShown(*window));
    EXPECT_NE(PageText(*window).find("For God so loved the world"), std::string::npos);
    // The same reference again is not shown again.
    const int entries = window->History().Count();
    PutOnClipboard("Jn 3:16");
    Settle(2500);
    EXPECT_EQ(window->History().Count(), entries);
}

// A program that holds the clipboard but does not answer (here a stopped
// xclip) must not hold up the window; once it answers, AutoPaste goes on.
TEST_F(AutoPasteTest, WindowAnswersWhileTheClipboardOwnerDoesNot) {
    Open("autopaste-stuck");
    PutOnClipboard("Romans 8:28");
    ASSERT_EQ(Shell("pkill -STOP -x xclip"), 0);
    Settle(2500);  // AutoPaste has asked the stopped owner by now
    // Waiting on the owner would hold the window until the toolkit gives up
    // on it, half a minute later.
    const unsigned long before = window->View().ShownSerial();
    TypeIntoField(*window, "John 3:16");
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this, before] { return window->View().ShownSerial() > before; }, 5000));
    EXPECT_NE(PageText(*window).find("For God so loved the world"), std::string::npos);
    EXPECT_EQ(window->GetTitle(), "John 3:16 - Quillmere");

    Shell("pkill -CONT -x xclip");
    ASSERT_TRUE(WaitFor([this] { return window->GetTitle() == "Romans 8:28 - Quillmere"; }, 6000))
        << window->GetTitle();
    PutOnClipboard("Jn 3:16");
    ASSERT_TRUE(WaitFor([this] { return Entries().back() == "Jn 3:16"; }, 6000)) << Entries().back();
}

TEST_F(WindowFeaturesTest, SelectionIsCopiedAndRightClickLooksItUp) {
    Open("select");
    Search("grace");
    const wxPoint word = ScreenPointOf(*window, "b", "grace");
    ASSERT_NE(word, wxDefaultPosition);
    wxUIActionSimulator sim;
    sim.MouseMove(word);
    Settle(50);
    sim.MouseDblClick();
    ASSERT_TRUE(WaitFor([] { return ClipboardByXclip() == "grace"; })) << ClipboardByXclip();
    EXPECT_EQ(window->LastClipboard(), "grace");

    const int entries = window->History().Count();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return window->History().Count() == entries + 1; }));
    EXPECT_EQ(Entries().back(), "grace");
    EXPECT_EQ(window->GetTitle(), "grace - Quillmere");

    // Ctrl+A in the page copies the whole page.
    Search("John 3:16");
    ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 500));
    PressKey('a', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([] { return ClipboardByXclip().find("For God so loved the world") != std::string::npos; }))
        << ClipboardByXclip();
}

// What an assistive technology is told each control is called: its name,
// which the tool tip shows with the button's keys from the shortcut table.
TEST_F(WindowFeaturesTest, TopBarControlsHaveTheirNamesAsAccessibleNamesAndTheirKeysInToolTips) {
    Open("accessible");
    using GetAccessible = void* (*)(void*);
    using GetName = const char* (*)(void*);
    const auto accessible = RuntimeCall<GetAccessible>("gtk_widget_get_accessible");
    const auto name = RuntimeCall<GetName>("atk_object_get_name");
    if (!accessible || !name) GTEST_SKIP() << "not the GTK toolkit";
    const auto nameOf = [&](void* widget) -> std::string {
        void* object = widget ? accessible(widget) : nullptr;
        const char* text = object ? name(object) : nullptr;
        return text ? text : "";
    };
    const auto accessibleName = [&](wxWindow* w) { return nameOf(w->GetHandle()); };
    const struct {
        const char* name;
        const char* tip;
    } buttons[] = {
        {"Back", "Back (Alt+Left)"},
        {"Forward", "Forward (Alt+Right)"},
        {"Search", "Search"},
        {"Bookmark the passage shown or the verses selected",
         "Bookmark the passage shown or the verses selected (Ctrl+D)"},
        {"Settings", "Settings"},
        {"Help", "Help (F1)"},
    };
    for (const auto& button : buttons) {
        wxWindow* w = window->FindWindow(button.name);
        ASSERT_NE(w, nullptr) << button.name;
        EXPECT_EQ(accessibleName(w), button.name);
        EXPECT_EQ(w->GetToolTipText(), button.tip);
    }
    const std::string fieldTip = window->Field()->GetToolTipText().utf8_string();
    EXPECT_EQ(accessibleName(window->Field()), fieldTip);
    // The part of the field that takes the focus: its text entry.
    using GetChild = void* (*)(void*);
    const auto child = RuntimeCall<GetChild>("gtk_bin_get_child");
    ASSERT_NE(child, nullptr);
    void* entry = child(window->Field()->GetHandle());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(nameOf(entry), fieldTip);
    wxWindow* find = window->FindWindow("Find in page");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(accessibleName(find), "Find in page");
}

// A web address opens the user's browser, which starts in the user's own
// environment: what the window sets for its web engine stays with the engine.
TEST_F(WindowFeaturesTest, WebAddressOpensTheBrowserWithoutTheEngineSettings) {
    std::filesystem::remove(FakeBrowserReport());
    Open("browser");
    Search("about:help");
    const int entries = window->History().Count();
    const unsigned long shown = window->View().ShownSerial();
    const wxString title = window->GetTitle();
    const wxPoint link = ScreenPointOf(*window, "a", "OBS Studio");
    ASSERT_NE(link, wxDefaultPosition);
    ClickAt(link);
    ASSERT_TRUE(WaitFor([] { return std::filesystem::exists(FakeBrowserReport()); }, 10000));
    std::ifstream in(FakeBrowserReport());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "address=https://obsproject.com/");
    for (const std::string& line : lines) {
        for (const char* name : EngineVariableNames) EXPECT_FALSE(line.starts_with(std::string(name) + "=")) << line;
    }
    EXPECT_EQ(window->History().Count(), entries);
    EXPECT_EQ(window->View().ShownSerial(), shown);
    EXPECT_EQ(window->GetTitle(), title);
}

TEST_F(WindowFeaturesTest, SettingsDialogChangesTheVerseStyleAndRunsThePageAgain) {
    Open("settings");
    Search("John 3:16");
    const unsigned long before = window->View().ShownSerial();
    WhenSettingsOpen(*window, [](SettingsDialog& dialog) {
        EXPECT_EQ(dialog.verseStyle->GetSelection(), 2);
        dialog.verseStyle->SetSelection(0);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.okButton);
        dialog.okButton->GetEventHandler()->ProcessEvent(ok);
    });
    ClickAt(window->FindWindow("Settings")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_FALSE(window->SettingsOpen());
    EXPECT_EQ(settings.preferences.verseStyle, VerseStyle::ReferenceFirst);
    EXPECT_NE(PageText(*window).find("John 3:16 For God so loved"), std::string::npos) << PageText(*window);
    EXPECT_EQ(window->GetTitle(), "John 3:16 - Quillmere");
    std::ifstream file(settings.files.settingsFile);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("formattype=0\r\n"), std::string::npos);
}

TEST_F(WindowFeaturesTest, ClosingWritesTheSettingsFile) {
    Open("close");
    window->SetSize(40, 30, 1000, 700);
    Settle(300);
    window->Close();
    window = nullptr;
    Settle(100);
    std::ifstream file(settings.files.settingsFile);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("width=1000\r\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("height=700\r\n"), std::string::npos);
}

// A parallel Bible for the pictures: the built-in text in plainer words.
std::string WriteParallelBible(const std::string& folder) {
    const std::string path = folder + "plain.qmpar";
    std::ofstream out(path, std::ios::binary);
    const std::pair<std::regex, std::string> plainer[] = {
        {std::regex("\\bthee\\b"), "you"}, {std::regex("\\bthou\\b"), "you"}, {std::regex("\\bye\\b"), "you"},
        {std::regex("\\bhath\\b"), "has"}, {std::regex("\\bunto\\b"), "to"},  {std::regex("\\bsaith\\b"), "says"},
        {std::regex("eth\\b"), "s"},       {std::regex("[\\[\\]]"), ""}};
    for (std::size_t v = 0; v < std::size(VerseTable); ++v) {
        std::string line(VerseTable[v]);
        for (const auto& [from, to] : plainer) line = std::regex_replace(line, from, to);
        out << line << '\n';
    }
    return path;
}

TEST_F(WindowFeaturesTest, Screenshots) {
    Open("screenshots");
    window->SetSize(0, 0, 1280, 800);
    Settle(500);
    // The pointer away from the window, so no tool tip stands in the picture.
    wxUIActionSimulator().MouseMove(window->GetScreenRect().GetBottomRight() + wxPoint(40, 40));
    const auto shoot = [this](const std::string& name) {
        window->Raise();
        Settle(400);
        SaveScreenshot(window->GetScreenRect(), name);
    };
    shoot("welcome");
    Search("John 3");
    shoot("verse");
    window->SetConfirmAnswerForTesting(wxID_YES);
    Search("the");
    shoot("the");
    Search("related:John 3:16");
    shoot("related");
    const std::string parallel = WriteParallelBible(folder);
    ASSERT_TRUE(ChooseParallelBible(settings, parallel));
    Search("Psalms 23");
    shoot("parallel");

    // The settings dialog as the program shows it: a modal dialog of this
    // test process does not reach the screen of a display without a window
    // manager, so the program itself opens it, through "about:settings".
    WaitForShell(std::string(QUILLMERE_TEST_SOURCE) + "/gui/settings-screenshot.sh '" + QUILLMERE_PROGRAM + "' '" +
                 folder + "' '" + QUILLMERE_SCREENSHOTS + "/settings.png'");
    for (const char* name : {"welcome", "verse", "the", "related", "parallel", "settings"}) {
        EXPECT_TRUE(std::filesystem::exists(std::string(QUILLMERE_SCREENSHOTS) + "/" + name + ".png")) << name;
    }
}

}  // namespace
}  // namespace quillmere::guitest
