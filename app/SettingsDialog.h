// The settings dialog: verse style, font, size, brackets, highlighting,
// extensive search, AutoPaste, Strong's numbers, the words of Jesus in red,
// background image, parallel Bible, colours.
#pragma once

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "settings/Settings.h"

class wxChoice;
class wxSpinCtrl;
class wxCheckBox;
class wxButton;
class wxColourPickerCtrl;
class wxDirPickerCtrl;

namespace quillmere {

class ModuleChoices;
class CitationChoicesBox;

class SettingsDialog : public wxDialog {
public:
    SettingsDialog(wxWindow* parent, const wxString& title, Settings& settings);
    ~SettingsDialog() override;

    // OK: the choices into the settings, which are saved; Cancel: none.
    void Accept();
    void ChooseBackgroundImage();
    void ChooseParallelBible();

    // Asks for a file to open; "" when the user cancels. Replaceable so that
    // scripted runs can answer without a file dialog.
    std::function<wxString(const wxString& message, const wxString& wildcard)> chooseFile;

    wxChoice* verseStyle = nullptr;
    wxChoice* fontName = nullptr;
    wxSpinCtrl* fontSize = nullptr;
    wxCheckBox* brackets = nullptr;
    wxCheckBox* highlighting = nullptr;
    wxCheckBox* extensiveSearch = nullptr;
    wxCheckBox* autoPaste = nullptr;
    wxCheckBox* showNumbers = nullptr;
    wxCheckBox* wordsOfJesusInRed = nullptr;
    wxCheckBox* readHeadings = nullptr;
    wxCheckBox* readVerseNumbers = nullptr;
    wxButton* backgroundButton = nullptr;
    wxButton* parallelButton = nullptr;
    wxColourPickerCtrl* fontColour = nullptr;
    wxColourPickerCtrl* backgroundColour = nullptr;
    // "Sync folder": on with the folder chosen, or off.
    wxCheckBox* syncOn = nullptr;
    wxDirPickerCtrl* syncFolder = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;
    std::unique_ptr<ModuleChoices> modules;
    // The library button closed the dialog: the window shows the library page.
    bool libraryAsked = false;
    std::unique_ptr<CitationChoicesBox> citation;

private:
    wxString AskForFile(const wxString& message, const wxString& wildcard);
    Settings& settings_;
};

}  // namespace quillmere
