// Two running windows, each with its own settings and database, sharing a
// sync folder: a note saved in one (as its note editor saves it) goes out
// a few seconds later, and appears on the notes page of the other without
// a restart, brought by that window's folder watcher.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "app/PersonalDataPart.h"
#include "app/SyncPart.h"
#include "personal/Passages.h"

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

// The note is saved through the window's own session rather than typed:
// without a window manager, real keys sent to one of two windows make GTK
// wait forever for the X server's time while the field takes the focus.
TEST_F(SyncWindowsTest, ANoteWrittenInOneWindowAppearsInTheOther) {
    Open("sync-window-a", "about:notes");
    const std::string shared = settings.preferences.syncFolder;
    FreshSettings(otherSettings, TempFolder("sync-window-b"));
    otherSettings.preferences.syncFolder = shared;
    otherSettings.preferences.window = {700, 200, 1200, 800};
    other = OpenMainWindow(otherSettings, "about:notes");
    // Its page is not waited for: a second web view in one process does
    // not report its pages shown; what the window holds is looked at.
    ASSERT_TRUE(WaitFor([&] { return other->CurrentPage().LastPageHtml.find("Notes") != std::string::npos; }));
    // Both windows' first syncs run at start (each joins the folder).
    ASSERT_TRUE(WaitFor([&] { return other->Sync().Syncs() > 0 && window->Sync().Syncs() > 0; }));
    ASSERT_TRUE(WaitFor([&] { return other->Personal().Session().Store().SyncJoined(); }));

    const int arrivals = other->Sync().Arrivals();
    const int syncs = window->Sync().Syncs();
    ASSERT_TRUE(window->Personal().Session().SaveNote(0, *PassageOfReference("John 3:16"), "Shared between machines"));
    // The first window sends it on its own a few seconds later ...
    ASSERT_TRUE(WaitFor([&] { return window->Sync().Syncs() > syncs && !window->Personal().Session().Store().SyncPending(); },
                        15000));
    // ... and the second reads it when the folder changes.
    ASSERT_TRUE(WaitFor([&] { return other->Sync().Arrivals() > arrivals; }, 15000));
    ASSERT_EQ(other->Personal().Session().Store().Notes().size(), 1u);
    EXPECT_EQ(other->Personal().Session().Store().Notes().at(0).text, "Shared between machines");
    ASSERT_TRUE(WaitFor([&] { return other->CurrentPage().LastPageHtml.find("Shared between machines") != std::string::npos; }));
    EXPECT_NE(other->CurrentPage().LastPageHtml.find("synchronised"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::guitest
