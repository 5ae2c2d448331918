// The settings dialog's choices from the module library: the parallel
// Bible among the installed Bible modules (or a .qmpar file), the default
// commentary, and a button to the library page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "settings/Settings.h"

class wxButton;
class wxChoice;
class wxFlexGridSizer;
class wxWindow;

namespace quillmere {

class ModuleChoices {
public:
    // Adds its rows to the dialog's grid. chooseFile runs the dialog's own
    // choice of a .qmpar file; openLibrary closes the dialog for the
    // library page.
    ModuleChoices(wxWindow* dialog, wxFlexGridSizer* grid, Settings& settings, std::function<void()> chooseFile,
                  std::function<void()> openLibrary);

    // The commentary chosen goes into the preferences (the dialog's OK).
    void Accept();
    // Shows the parallel Bible the settings hold now (after a file was chosen).
    void ShowParallelBible();

    wxChoice* parallelBible = nullptr;
    wxChoice* commentary = nullptr;
    wxButton* libraryButton = nullptr;

private:
    void ParallelChosen();

    Settings& settings_;
    std::function<void()> chooseFile_;
    std::vector<std::string> bibles_;       // the choice's items after "None"
    std::vector<std::string> commentaries_; // the choice's items after "None"
};

}  // namespace quillmere
