// The reader's own data in the real window: Ctrl+D bookmarks the passage
// shown, Alt+1 highlights the verses selected with the page kept where it
// was scrolled, Ctrl+E writes a note in the note editor, and all of it is
// there again after the program starts anew; the note mark opens the note.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "GuiTestSupport.h"
#include "app/NoteDialog.h"
#include "app/PersonalDataPart.h"
#include "personal/Passages.h"

namespace quillmere::guitest {
namespace {

class PersonalDataTest : public WindowFixture {
protected:
    // The window again on the same folder, as after a restart.
    void Restart(const std::string& first) {
        window->Close(true);
        ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.GetCount() == 0; }));
        Settle(100);
        FreshSettings(settings, folder);
        window = OpenMainWindow(settings, first);
        window->Raise();
        ASSERT_TRUE(WaitShown(*window));
    }
    void FocusPage() {
        ClickAt(window->View().Window()->GetScreenPosition() + wxPoint(600, 400));
        ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() != window->Field(); }));
    }
    // Answers the note editor when it opens: its text shown, then typed
    // into and saved, or cancelled.
    void AnswerNoteEditor(std::string* shown, const std::string& typed) {
        shown_ = shown;
        typed_ = typed;
        if (!bound_) editorTimer.Bind(wxEVT_TIMER, &PersonalDataTest::Answer, this);
        bound_ = true;
        editorTimer.Start(50);
    }
    void Answer(wxTimerEvent&) {
        auto* dialog = dynamic_cast<NoteDialog*>(wxWindow::FindWindowByName("noteDialog"));
        if (!dialog || !dialog->IsShownOnScreen()) return;
        editorTimer.Stop();
        Settle(300);
        *shown_ = dialog->Text();
        wxUIActionSimulator sim;
        if (typed_.empty()) {
            sim.Char(WXK_ESCAPE);
            return;
        }
        dialog->TextControl()->SetFocus();
        Settle(50);
        sim.Text(typed_.c_str());
        Settle(100);
        sim.Char(WXK_RETURN, wxMOD_CONTROL);  // saves
    }
    std::string Page() { return window->CurrentPage().LastPageHtml; }
    int ScrollY() { return std::stoi("0" + PageScript(*window, "String(Math.round(window.scrollY))")); }
    wxTimer editorTimer;
    std::string* shown_ = nullptr;
    std::string typed_;
    bool bound_ = false;
};

TEST_F(PersonalDataTest, BookmarkHighlightAndNoteAreKeptAcrossARestart) {
    SKIP_WITHOUT_WEB_VIEW("selects and reads the marks through the page script");
    Open("personal-data");
    PersonalSession& session = window->Personal().Session();
    Search("John 3:16");
    FocusPage();
    PressKey('d', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return session.Store().Bookmarks().size() == 1; }));
    EXPECT_EQ(session.Store().Bookmarks()[0].passage, PassageOfReference("John 3:16"));

    // A verse selected in a scrolled chapter, highlighted: the page comes
    // again with the highlight, at the same place.
    Search("Ps 119");
    window->View().ScrollTo({0, 800});
    ASSERT_TRUE(WaitFor([this] { return ScrollY() == 800; })) << ScrollY();
    Settle(300);
    FocusPage();
    PageScript(*window,
               "(function(){var a=document.querySelector('a[href=\"related:Psalms 119:100\"]');"
               "var r=document.createRange();r.setStartAfter(a);r.setEnd(a.nextSibling,10);"
               "var s=window.getSelection();s.removeAllRanges();s.addRange(r);})()");
    unsigned long before = window->View().ShownSerial();
    PressKey('1', wxMOD_ALT);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_NE(Page().find("<span style=\"background-color:#FFF176\"><a href=\"related:Psalms 119:100\">100</a> I "
                          "understand more than the ancients"),
              std::string::npos);
    EXPECT_EQ(Page().find("<span style=\"background-color:#FFF176\"><a href=\"related:Psalms 119:99\""), std::string::npos);
    EXPECT_EQ(Page().find("<span style=\"background-color:#FFF176\"><a href=\"related:Psalms 119:101\""), std::string::npos);
    EXPECT_EQ(PageScript(*window, "getComputedStyle(document.querySelector('span[style^=\"background\"]'))"
                                  ".backgroundColor"),
              "rgb(255, 241, 118)");
    EXPECT_TRUE(WaitFor([this] { return ScrollY() == 800; })) << "scrolled to " << ScrollY();

    // A note on the passage shown, written in the editor.
    Search("John 3:16");
    std::string shown = "unset";
    AnswerNoteEditor(&shown, "Loved, see Rom 5:8");
    before = window->View().ShownSerial();
    FocusPage();
    PressKey('e', wxMOD_CONTROL);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(shown, "");
    ASSERT_EQ(session.Store().Notes().size(), 1u);
    EXPECT_EQ(session.Store().Notes()[0].text, "Loved, see Rom 5:8");
    EXPECT_NE(Page().find("<a href=\"note:John 3:16\""), std::string::npos);

    Restart("John 3");
    EXPECT_NE(Page().find("<a href=\"note:John 3:16\""), std::string::npos);
    Search("Ps 119:100");
    EXPECT_NE(Page().find("background-color:#FFF176"), std::string::npos);
    Search("about:bookmarks");
    EXPECT_NE(PageText(*window).find("John 3:16"), std::string::npos);
    Search("about:notes");
    EXPECT_NE(PageText(*window).find("Loved, see Rom 5:8"), std::string::npos);

    // The note mark opens the note in the editor; no history entry is made.
    Search("John 3:16");
    const int entries = window->History().Count();
    AnswerNoteEditor(&shown, "");
    ClickAt(ScreenPointOf(*window, "a[href^=\"note:\"]", "\u270E"));
    ASSERT_TRUE(WaitFor([&] { return shown == "Loved, see Rom 5:8"; })) << shown;
    Settle(200);
    EXPECT_EQ(window->History().Count(), entries);
    EXPECT_EQ(window->Personal().Session().Store().Notes().size(), 1u);
}

}  // namespace
}  // namespace quillmere::guitest
