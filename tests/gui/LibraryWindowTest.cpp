// The window with installed modules: a Bible module chosen in the settings
// dialog shows in parallel, and the library page's link does the same.
#include <sstream>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/timer.h>

#include "../modules/ModuleFixture.h"
#include "GuiTestSupport.h"
#include "app/ModuleChoices.h"
#include "app/SettingsDialog.h"

namespace quillmere::guitest {
namespace {

using namespace quillmere::test;

// Sets up a fresh folder whose system part holds two installed modules, a Bible and a commentary,
// and points the module folders at it before each test.
class LibraryWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "mhcc.conf");
        root_ = FreshFolder("window");
        AddSystemModule(root_ / "system", "spaRV1909eb.conf");
        AddSystemModule(root_ / "system", "mhcc.conf");
        UseModuleFolders(root_ / "system", root_ / "home");
    }
    void TearDown() override {
        // The window fixture's teardown runs first; the module folders then point at a system
        // folder this setup never fills, so later tests start without these modules.
        WindowFixture::TearDown();
        UseModuleFolders(root_ / "none", root_ / "home");
    }
    fs::path root_;
};

// The dialog's parallel-Bible choice, picked as a user picks it: the
// selection, then the choice's event.
void PickParallelBible(SettingsDialog& dialog, const wxString& startsWith) {
    wxChoice* choice = dialog.modules->parallelBible;
    // The first item whose text starts with the prefix is picked; with no such item the test fails
    // and goes on.
    for (unsigned i = 0; i < choice->GetCount(); ++i) {
        if (!choice->GetString(i).StartsWith(startsWith)) continue;
        choice->SetSelection(static_cast<int>(i));
        // SetSelection alone sends no event, so the choice event is built and processed by hand to
        // run the dialog's handler as a user's pick would.
        wxCommandEvent picked(wxEVT_CHOICE, choice->GetId());
        picked.SetEventObject(choice);
        picked.SetInt(static_cast<int>(i));
        choice->GetEventHandler()->ProcessEvent(picked);
        return;
    }
    ADD_FAILURE() << "no item " << startsWith;
}

TEST_F(LibraryWindowTest, ABibleModuleChosenInTheSettingsShowsInParallel) {
    Open("library-settings");
    Search("John 3:16");
    const unsigned long before = window->View().ShownSerial();
    // The click below opens the settings dialog and its loop waits there, so this timer, polling
    // every 50 ms, finds the dialog, makes the pick and presses OK.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, this](wxTimerEvent&) {
        SettingsDialog* dialog = window->ShownSettingsDialog();
        if (!dialog) return;
        timer->Stop();
        EXPECT_EQ(dialog->modules->parallelBible->GetStringSelection(), "None");
        EXPECT_EQ(dialog->modules->commentary->GetCount(), 2u);
        PickParallelBible(*dialog, "spaRV1909eb");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog->okButton);
        dialog->okButton->GetEventHandler()->ProcessEvent(ok);
        // The timer is deleted only after its own handler has returned.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(50);
    ClickAt(window->FindWindow("Settings")->GetScreenRect().GetPosition() + wxPoint(10, 10));
    ASSERT_TRUE(WaitNewPage(*window, before));
    // The saved preference carries the "module:" prefix, and the settings file stores it on a line
    // ending in CRLF.
    EXPECT_EQ(settings.preferences.parallelBible, "module:spaRV1909eb");
    EXPECT_NE(PageText(*window).find("Juan 3:16 Porque de tal manera amó Dios al mundo"), std::string::npos)
        << PageText(*window);
    std::ifstream file(settings.files.settingsFile);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("parallelbible=module:spaRV1909eb\r\n"), std::string::npos);
}

TEST_F(LibraryWindowTest, TheWelcomePageLeadsToTheLibraryWhoseLinkShowsTheBibleInParallel) {
    Open("library-page");
    unsigned long before = window->View().ShownSerial();
    // ScreenPointOf gives wxDefaultPosition when no link with that text is found, hence the check
    // before each click.
    const wxPoint library = ScreenPointOf(*window, "a", "Bibles in other languages and commentaries");
    ASSERT_NE(library, wxDefaultPosition);
    ClickAt(library);
    ASSERT_TRUE(WaitNewPage(*window, before));
    EXPECT_EQ(window->GetTitle(), "about:library - Quillmere");
    EXPECT_NE(PageText(*window).find("Reina Valera 1909"), std::string::npos);

    before = window->View().ShownSerial();
    const wxPoint use = ScreenPointOf(*window, "a", "use as parallel Bible");
    ASSERT_NE(use, wxDefaultPosition);
    ClickAt(use);
    // Using the module is checked by the text the page then shows, not by a new shown serial, and
    // the module must be loaded afterwards.
    ASSERT_TRUE(WaitFor([&] { return PageText(*window).find("spaRV1909eb is shown in parallel now.") != std::string::npos; }));
    EXPECT_TRUE(settings.parallelBible.IsLoaded());
    // The action is not in the history: Back goes to the welcome page.
    for (const std::string& entry : window->History().Entries()) EXPECT_FALSE(entry.starts_with("library:")) << entry;
}

}  // namespace
}  // namespace quillmere::guitest
