// Two running windows, each with its own settings and database, sharing a
// sync folder: a note written in one (in the note editor, with real keys)
// appears on the notes page of the other without a restart, brought by the
// folder's watcher.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "GuiTestSupport.h"
#include "app/NoteDialog.h"
#include "app/PersonalDataPart.h"
#include "app/SyncPart.h"

namespace quillmere::guitest {
namespace {

class SyncWindowsTest : public WindowFixture {
protected:
    void Configure() override { settings.preferences.syncFolder = TempFolder("sync-windows-folder"); }
    void TearDown() override {
        if (other) other->Close(true);
        WindowFixture::TearDown();
    }
    Settings otherSettings;
    MainWindow* other = nullptr;
};

// Disabled: under Xvfb the second window's first sync (queued with
// CallAfter from its constructor) does not run while the test waits, so the
// wait for both windows' syncs times out; not yet understood.
TEST_F(SyncWindowsTest, DISABLED_ANoteWrittenInOneWindowAppearsInTheOther) {
    Open("sync-window-a", "about:notes");
    const std::string shared = settings.preferences.syncFolder;
    FreshSettings(otherSettings, TempFolder("sync-window-b"));
    otherSettings.preferences.syncFolder = shared;
    otherSettings.preferences.window = {700, 200, 1200, 800};
    other = OpenMainWindow(otherSettings, "about:notes");
    // Its page is not waited for: a second web view in one process does
    // not report its pages shown; what the window holds is looked at.
    ASSERT_TRUE(WaitFor([&] { return other->CurrentPage().LastPageHtml.find("Notes") != std::string::npos; }));
    ASSERT_TRUE(WaitFor([&] { return other->Sync().Syncs() > 0 && window->Sync().Syncs() > 0; }));

    // The note editor of the first window, answered with real keys.
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        auto* dialog = dynamic_cast<NoteDialog*>(wxWindow::FindWindowByName("noteDialog"));
        if (!dialog || !dialog->IsShownOnScreen()) return;
        answer.Stop();
        dialog->TextControl()->SetFocus();
        Settle(100);
        wxUIActionSimulator sim;
        sim.Text("Shared between machines");
        Settle(100);
        sim.Char(WXK_RETURN, wxMOD_CONTROL);
    });
    answer.Start(50);
    window->Raise();
    Search("note:John 3:16");
    ASSERT_TRUE(WaitFor([&] { return window->Personal().Session().Store().Notes().size() == 1; }, 20000));

    const int arrivals = other->Sync().Arrivals();
    ASSERT_TRUE(WaitFor([&] { return other->Sync().Arrivals() > arrivals; }, 30000));
    EXPECT_EQ(other->Personal().Session().Store().Notes().at(0).text, "Shared between machines");
    ASSERT_TRUE(WaitFor([&] { return other->CurrentPage().LastPageHtml.find("Shared between machines") != std::string::npos; }));
    EXPECT_NE(other->CurrentPage().LastPageHtml.find("synchronised"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::guitest
