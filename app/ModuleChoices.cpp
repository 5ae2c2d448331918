/*
 * Adds the settings dialog's rows for the parallel Bible and the default commentary, built from
 * the installed modules. bibles_ and commentaries_ hold the module names in the same order as
 * their choices' items, offset by one for "None" at index 0. The Bible choice also ends with a
 * file item. A Bible picked here is loaded into the settings at once. The commentary is written
 * only by Accept. ShowParallelBible sets the Bible choice from the settings after each change.
 */
#include "app/ModuleChoices.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "modules/Modules.h"

namespace quillmere {

namespace {

const wxString NoneItem = "None";
const wxString FileItem = "A file...";

// Gives "name - description", or only the name when the description is empty.
wxString ModuleItem(const ModuleInfo& m) {
    wxString item = wxString::FromUTF8(m.name);
    if (!m.description.empty()) item += " - " + wxString::FromUTF8(m.description);
    return item;
}

}  // namespace

ModuleChoices::ModuleChoices(wxWindow* dialog, wxFlexGridSizer* grid, Settings& settings,
                             std::function<void()> chooseFile, std::function<void()> openLibrary)
    : settings_(settings), chooseFile_(std::move(chooseFile)) {
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;
    wxArrayString bibleItems{1, &NoneItem};
    wxArrayString commentaryItems{1, &NoneItem};
    for (const ModuleInfo& m : InstalledModules()) {
        if (m.kind == ModuleKind::Bible) {
            bibles_.push_back(m.name);
            bibleItems.Add(ModuleItem(m));
        } else if (m.kind == ModuleKind::Commentary) {
            commentaries_.push_back(m.name);
            commentaryItems.Add(ModuleItem(m));
        }
    }
    // The file item comes after the last Bible, at index bibles_.size() + 1.
    bibleItems.Add(FileItem);

    grid->Add(new wxStaticText(dialog, wxID_ANY, "Parallel Bible:"), 0, centred, 5);
    parallelBible = new wxChoice(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, bibleItems);
    grid->Add(parallelBible, 0, centred, 5);
    grid->Add(new wxStaticText(dialog, wxID_ANY, "Commentary:"), 0, centred, 5);
    commentary = new wxChoice(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, commentaryItems);
    grid->Add(commentary, 0, centred, 5);
    libraryButton = new wxButton(dialog, wxID_ANY, "Library of Bibles and commentaries...");
    grid->Add(libraryButton, 0, wxALL, 5);
    grid->AddSpacer(0);

    ShowParallelBible();
    const auto chosen = std::find(commentaries_.begin(), commentaries_.end(), settings_.preferences.commentary);
    // The third commentary in the list shows as selection 3. A commentary not installed, or none,
    // shows "None".
    commentary->SetSelection(chosen == commentaries_.end() ? 0 : static_cast<int>(chosen - commentaries_.begin()) + 1);

    parallelBible->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ParallelChosen(); });
    libraryButton->Bind(wxEVT_BUTTON, [openLibrary](wxCommandEvent&) { openLibrary(); });
}

// A loaded path made of ParallelModulePrefix and an installed name selects that name's index + 1.
// A prefixed name that isn't installed shows "None". A loaded Bible from any other path shows the
// file item, and an unloaded one shows "None".
void ModuleChoices::ShowParallelBible() {
    const ParallelBible& bible = settings_.parallelBible;
    int selection = 0;
    if (bible.IsLoaded() && bible.Path().starts_with(ParallelModulePrefix)) {
        const std::string name = bible.Path().substr(ParallelModulePrefix.size());
        const auto found = std::find(bibles_.begin(), bibles_.end(), name);
        if (found != bibles_.end()) selection = static_cast<int>(found - bibles_.begin()) + 1;
    } else if (bible.IsLoaded()) {
        selection = static_cast<int>(bibles_.size()) + 1;
    }
    parallelBible->SetSelection(selection);
}

void ModuleChoices::ParallelChosen() {
    const int selection = parallelBible->GetSelection();
    // Selection -1 (nothing chosen) and 0 ("None") both drop the parallel Bible.
    if (selection <= 0) {
        DropParallelBible(settings_);
    } else if (static_cast<std::size_t>(selection) > bibles_.size()) {
        chooseFile_();
    } else {
        wxBusyCursor busy;
        const std::string name = bibles_[static_cast<std::size_t>(selection) - 1];
        if (!ChooseParallelBible(settings_, std::string(ParallelModulePrefix) + name)) {
            // The error text is copied before DropParallelBible runs, and the warning shows that
            // copy.
            const std::string error = settings_.parallelBible.LoadError();
            DropParallelBible(settings_);
            wxMessageBox(wxString::FromUTF8(error), "Parallel Bible", wxOK | wxICON_WARNING, parallelBible->GetParent());
        }
    }
    // The choice is set from the settings afterwards. After a failed load it shows "None", and
    // after the file chooser it shows whatever that left loaded.
    ShowParallelBible();
}

void ModuleChoices::Accept() {
    const int selection = commentary->GetSelection();
    settings_.preferences.commentary =
        selection <= 0 ? std::string(NoCommentary) : commentaries_[static_cast<std::size_t>(selection) - 1];
}

}  // namespace quillmere
