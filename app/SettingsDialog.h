// The settings dialog: verse style, font, size, brackets, highlighting,
// extensive search, AutoPaste, background image, parallel Bible, colours.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "settings/Settings.h"

class wxChoice;
class wxSpinCtrl;
class wxCheckBox;
class wxButton;
class wxColourPickerCtrl;
class wxColourPickerEvent;

namespace quillmere {

class SettingsForm : public wxDialog {
public:
    SettingsForm(wxWindow* parent, const wxString& title, Settings& settings);

    virtual void OnOk(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    virtual void OnChooseBackgroundImage(wxCommandEvent& event);
    virtual void OnChooseParallelBible(wxCommandEvent& event);
    virtual void OnFontColourChanged(wxColourPickerEvent& event);
    virtual void OnBackgroundColourChanged(wxColourPickerEvent& event);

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
    wxButton* backgroundButton = nullptr;
    wxButton* parallelButton = nullptr;
    wxColourPickerCtrl* fontColour = nullptr;
    wxColourPickerCtrl* backgroundColour = nullptr;
    wxButton* okButton = nullptr;
    wxButton* cancelButton = nullptr;

private:
    wxString AskForFile(const wxString& message, const wxString& wildcard);
    Settings& settings_;
};

}  // namespace quillmere
