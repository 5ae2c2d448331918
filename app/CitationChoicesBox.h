// The settings dialog's choices for copying verses with their reference:
// where the reference stands, the version's name, verse numbers, and how
// the translators' supplied words are written.
#pragma once

#include "settings/Preferences.h"

class wxCheckBox;
class wxChoice;
class wxSizer;
class wxWindow;

namespace quillmere {

class CitationChoicesBox {
public:
    // The box's controls in the dialog, shown with the choices given.
    CitationChoicesBox(wxWindow* dialog, const CitationChoices& choices);

    wxSizer* Sizer() const { return sizer_; }
    // The choices as the controls show them.
    CitationChoices Choices() const;

    wxChoice* reference = nullptr;
    wxCheckBox* versionName = nullptr;
    wxCheckBox* verseNumbers = nullptr;
    wxChoice* supplied = nullptr;

private:
    wxSizer* sizer_ = nullptr;
};

}  // namespace quillmere
