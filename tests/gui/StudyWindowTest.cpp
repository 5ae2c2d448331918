// Reading plans and the journal in the real window: a plan started from the
// plans page, today's reading checked off by its key and a passage by its
// "done" link; a study note written in its editor (Ctrl+J), previewed in
// the page, saved, and listed in about:journal after the program starts
// anew.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "GuiTestSupport.h"
#include "app/JournalDialog.h"
#include "app/PersonalDataPart.h"
#include "app/StudyPart.h"

namespace quillmere::guitest {
namespace {

class StudyWindowTest : public WindowFixture {
protected:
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
    std::string Page() { return window->CurrentPage().LastPageHtml; }
    // Each plan's readings, as the database has them.
    std::size_t Readings() {
        std::size_t n = 0;
        for (const PlanRecord& r : window->Personal().Session().Store().Plans()) n += r.readings.size();
        return n;
    }
};

TEST_F(StudyWindowTest, ADayCheckedOffAndAStudyNoteKeptAcrossARestart) {
    SKIP_WITHOUT_WEB_VIEW("clicks the page's links where the page script shows them");
    Open("study-window");
    PersonalSession& session = window->Personal().Session();

    // Started from its link on the plans page: the plan's first day.
    Search("about:plans");
    unsigned long before = window->View().ShownSerial();
    ClickAt(ScreenPointOf(*window, "a[href=\"plan:start:psalms-proverbs-month\"]", "start today"));
    ASSERT_TRUE(WaitNewPage(*window, before));
    ASSERT_EQ(session.Store().Plans().size(), 1u);
    EXPECT_NE(Page().find("<b>running</b>"), std::string::npos);

    // One passage by its "done" link, then the whole day by the key.
    Search("plan:");
    EXPECT_NE(Page().find("Today's reading: day 1 of 31"), std::string::npos);
    before = window->View().ShownSerial();
    ClickAt(ScreenPointOf(*window, "a[href=\"plan:done:1:1\"]", "done"));
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(Readings(), 1u);
    EXPECT_NE(Page().find("plan:undone:1:1"), std::string::npos);
    FocusPage();
    before = window->View().ShownSerial();
    PressKey(WXK_F9);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(Readings(), 2u);
    EXPECT_EQ(Page().find("plan:done:1"), std::string::npos);

    // A new study note: typed, previewed in the page, saved.
    wxTimer editorTimer;
    bool previewed = false;
    editorTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        JournalDialog* dialog = window->Study().OpenEditor();
        if (!dialog || !dialog->IsShownOnScreen()) return;
        editorTimer.Stop();
        Settle(200);
        wxUIActionSimulator sim;
        // Into each control by a click, as a reader does.
        const auto clickInto = [&](wxWindow* control) {
            ClickAt(control->GetScreenPosition() + wxPoint(20, 10));
            WaitFor([&] { return wxWindow::FindFocus() == control; });
            Settle(100);
        };
        clickInto(dialog->TitleControl());
        sim.Text("Sermon on grace");
        WaitFor([&] { return dialog->Title() == "Sermon on grace"; });
        clickInto(dialog->TextControl());
        sim.Text("# Grace");
        sim.Char(WXK_RETURN);
        sim.Char(WXK_RETURN);
        sim.Text("See Eph 2:8 and <b>bold</b>");
        WaitFor([&] { return dialog->Text().ends_with("</b>"); });
        const unsigned long shown = window->View().ShownSerial();
        sim.Char('p', wxMOD_CONTROL);
        previewed = WaitNewPage(*window, shown) && Page().find("Preview (not saved yet)") != std::string::npos &&
                    Page().find("&lt;b&gt;bold&lt;/b&gt;") != std::string::npos;
        sim.Char(WXK_RETURN, wxMOD_CONTROL);  // saves
    });
    editorTimer.Start(50);
    FocusPage();
    before = window->View().ShownSerial();
    PressKey('j', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return session.Store().StudyNotes().size() == 1; }, 20000));
    EXPECT_TRUE(previewed);
    ASSERT_TRUE(WaitFor([&] { return Page().find("<a href=\"Eph 2:8\">Eph 2:8</a>") != std::string::npos; }));
    const StudyNote note = session.Store().StudyNotes().front();
    EXPECT_EQ(note.title, "Sermon on grace");
    EXPECT_EQ(note.text, "# Grace\n\nSee Eph 2:8 and <b>bold</b>");

    Restart("about:journal");
    EXPECT_NE(PageText(*window).find("Sermon on grace"), std::string::npos);
    Search("plan:");
    EXPECT_NE(Page().find("plan:undone:1:0"), std::string::npos);
    EXPECT_NE(Page().find("plan:undone:1:1"), std::string::npos);
    // The verse the note cites carries the note mark.
    Search("Eph 2:8");
    EXPECT_NE(Page().find("<a href=\"note:Ephesians 2:8\""), std::string::npos);
}

}  // namespace
}  // namespace quillmere::guitest
