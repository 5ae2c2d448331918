// The note editor: a dialog with the note's passage, the verses' text and the
// note's plain text, with Save (also Ctrl+Enter), Delete (a note already
// kept) and Cancel (also Escape).
#pragma once

#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

namespace quillmere {

class NoteDialog : public wxDialog {
public:
    enum class Outcome { Cancelled, Saved, Deleted };

    // passage: "John 3:16-17"; verses: their text; text: the note so far
    // ("" for a new one); existing: Delete is offered.
    NoteDialog(wxWindow* parent, const std::string& passage, const std::string& verses, const std::string& text,
               bool existing);

    // Shows the dialog until it is closed.
    Outcome Edit();
    std::string Text() const;
    wxTextCtrl* TextControl() const { return text_; }

private:
    wxTextCtrl* text_ = nullptr;
    Outcome outcome_ = Outcome::Cancelled;
};

}  // namespace quillmere
