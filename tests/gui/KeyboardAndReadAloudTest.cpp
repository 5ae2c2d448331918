// The window with the keyboard alone (a query, a link followed with Tab and
// Enter, back, a bookmark, a note, copy with reference, every step a key),
// and read aloud in the real window with a voice that records what it is
// told: the texts, the verse marked in the page as it moves, pause and stop.
#include <signal.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "GuiTestSupport.h"
#include "app/NoteDialog.h"
#include "app/PersonalDataPart.h"
#include "app/ReadAloudPart.h"
#include "personal/Passages.h"
#include "platform/SpeechVoice.h"
#include "tests/RecordingVoice.h"

namespace quillmere::guitest {
namespace {

// The keyboard focus is in the page: the field has it not, and the page's
// document has it.
bool FocusInPage(MainWindow& w) {
    return wxWindow::FindFocus() != w.Field() && PageScript(w, "String(document.hasFocus())") == "true";
}

using KeyboardTest = WindowFixture;

TEST_F(KeyboardTest, AShortSessionWithKeysOnly) {
    SKIP_WITHOUT_WEB_VIEW("follows links with Tab and reads the focus through the page script");
    Open("keyboard");
    PersonalSession& session = window->Personal().Session();
    wxUIActionSimulator sim;

    // A query: Ctrl+L, typing, Enter; the page's heading then has the focus.
    PressKey('l', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == window->Field(); }));
    unsigned long before = window->View().ShownSerial();
    sim.Text("John 3:16");
    Settle(50);
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitNewPage(*window, before));
    ASSERT_TRUE(WaitFor([this] { return FocusInPage(*window); })) << "the page did not get the focus";
    ASSERT_TRUE(WaitFor([this] { return PageScript(*window, "document.activeElement.tagName") == "H1"; }))
        << PageScript(*window, "document.activeElement.tagName");
    // F6 goes to the field and back to the page.
    PressKey(WXK_F6);
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == window->Field(); }));
    PressKey(WXK_F6);
    ASSERT_TRUE(WaitFor([this] { return FocusInPage(*window); }));

    // A link: Tab to the first one after the heading, Enter follows it.
    PressKey(WXK_TAB);
    ASSERT_TRUE(WaitFor([this] { return PageScript(*window, "document.activeElement.tagName") == "A"; }));
    const std::string target = PageScript(*window, "document.activeElement.getAttribute('href')");
    ASSERT_FALSE(target.empty());
    before = window->View().ShownSerial();
    PressKey(WXK_RETURN);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue().utf8_string(), target);
    EXPECT_EQ(window->History().Count(), 3);

    // Back, from the page.
    ASSERT_TRUE(WaitFor([this] { return FocusInPage(*window); }));
    before = window->View().ShownSerial();
    PressKey(WXK_LEFT, wxMOD_ALT);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->Field()->GetValue(), "John 3:16");

    // A bookmark and a note on the passage shown.
    PressKey('d', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return session.Store().Bookmarks().size() == 1; }));
    EXPECT_EQ(session.Store().Bookmarks()[0].passage, PassageOfReference("John 3:16"));
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* dialog = dynamic_cast<NoteDialog*>(wxWindow::FindWindowByName("noteDialog"));
        if (!dialog || !dialog->IsShownOnScreen()) return;
        answer.Stop();
        Settle(300);
        // The editor opens with its text field focused: the keys go there.
        wxUIActionSimulator keys;
        keys.Text("Whosoever");
        Settle(100);
        keys.Char(WXK_RETURN, wxMOD_CONTROL);
    });
    answer.Start(50);
    before = window->View().ShownSerial();
    PressKey('e', wxMOD_CONTROL);
    ASSERT_TRUE(WaitNewPage(*window, before));
    ASSERT_EQ(session.Store().Notes().size(), 1u);
    EXPECT_EQ(session.Store().Notes()[0].text, "Whosoever");

    // Copy with reference: the verse of the page (the key works wherever
    // the focus is; after the note editor it is in the field).
    PressKey('c', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([] { return ClipboardByXclip().find("John 3:16 KJV") != std::string::npos; }))
        << ClipboardByXclip();
    EXPECT_NE(ClipboardByXclip().find("For God so loved the world"), std::string::npos);
}

using ReadAloudWindowTest = WindowFixture;

TEST_F(ReadAloudWindowTest, ReadsVerseByVerseWithTheVerseMarkedAndPausesAndStopsOnKeys) {
    SKIP_WITHOUT_WEB_VIEW("marks the verse being read through the page script");
    Open("read-aloud");
    auto owned = std::make_unique<RecordingVoice>();
    RecordingVoice* voice = owned.get();
    const std::vector<std::string>& spoken = voice->spoken;
    const std::vector<std::string>& calls = voice->calls;
    window->Reader().SetVoice(std::move(owned));
    Search("John 3:16-18");
    const auto marked = [this] {
        return PageScript(*window, "Array.prototype.map.call(document.querySelectorAll('.qm-reading'),"
                                   "function(e){return e.textContent;}).join('')");
    };

    struct Step {
        int key, modifiers;  // 0: the voice finishes the text it speaks
        const char* spokenLast;
        const char* markedText;  // a piece of the text marked ("" none)
    } steps[] = {
        {'r', wxMOD_CONTROL, "John chapter 3. Verse 16. For God so loved the world", "For God so loved the world"},
        {0, 0, "Verse 17. For God sent not his Son", "For God sent not his Son"},
        {WXK_DOWN, wxMOD_ALT, "Verse 18. He that believeth on him", "He that believeth on him"},
        {WXK_UP, wxMOD_ALT, "Verse 17. For God sent not his Son", "For God sent not his Son"},
        {'p', wxMOD_ALT, "Verse 17. For God sent not his Son", "For God sent not his Son"},
        {'s', wxMOD_ALT, "Verse 17. For God sent not his Son", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.markedText);
        if (step.key == 0) {
            voice->Finish();
        } else {
            PressKey(step.key, step.modifiers);
        }
        ASSERT_TRUE(WaitFor([&] { return !spoken.empty() && spoken.back().starts_with(step.spokenLast); }))
            << (spoken.empty() ? "" : spoken.back());
        ASSERT_TRUE(WaitFor([&] {
            const std::string m = marked();
            return *step.markedText ? m.find(step.markedText) != std::string::npos : m.empty();
        })) << marked();
    }
    EXPECT_EQ(spoken.size(), 4u);
    EXPECT_EQ(calls, std::vector<std::string>({"cancel", "cancel", "cancel", "pause", "cancel", "resume"}));
    // The verse read was kept in view, and the page's text is as it was.
    EXPECT_NE(PageText(*window).find("For God so loved the world"), std::string::npos);
}

// The speech service the library started for this test's home, stopped
// (it stays behind otherwise, stuck in a text it cannot play).
void StopSpeechService() {
    const char* home = std::getenv("HOME");
    if (!home) return;
    std::ifstream file(std::string(home) + "/.cache/speech-dispatcher/pid/speech-dispatcher.pid");
    pid_t pid = 0;
    if (!(file >> pid) || pid <= 1) return;
    if (::kill(pid, SIGKILL) != 0) return;
    WaitFor([pid] { return ::kill(pid, 0) != 0; }, 5000);
}

// The system's own voice: a speech service that stops answering (as
// speech-dispatcher does with no sound device, where it waits for a text that
// never finishes before it answers a cancel) must not hold the window.
TEST_F(ReadAloudWindowTest, TheSystemVoiceNeverHoldsTheWindow) {
    SKIP_WITHOUT_WEB_VIEW("reads the reading position through the page script");
    StopSpeechService();
    std::string why;
    if (!OpenSystemVoice(why)) GTEST_SKIP() << "no speech service: " << why;
    struct Stop {
        ~Stop() { StopSpeechService(); }
    } stop;
    Open("read-aloud-system");
    Search("John 3:16-18");
    for (int round = 0; round < 2; ++round) {
        PressKey('r', wxMOD_CONTROL);
        PressKey(WXK_DOWN, wxMOD_ALT);
        PressKey('s', wxMOD_ALT);
    }
    Search("Romans 8:28");
    EXPECT_NE(PageText(*window).find("all things work together"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::guitest
