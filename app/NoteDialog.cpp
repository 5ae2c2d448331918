/*
 * Builds the note editor and runs it modally. Edit sets the outcome to Cancelled and shows the
 * dialog. It returns whatever the Save or Delete handlers set before ending the modal loop, so
 * Cancel, Escape and closing the window all report Cancelled. Text reads the control's contents,
 * so a caller reads it after Edit returns.
 */
#include "app/NoteDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AccessibleName.h"

namespace quillmere {

NoteDialog::NoteDialog(wxWindow* parent, const std::string& passage, const std::string& verses,
                       const std::string& text, bool existing)
    : wxDialog(parent, wxID_ANY, "Note on " + wxString::FromUTF8(passage), wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "noteDialog") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* shown = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(verses));
    // Wraps the verses at 520 pixels, the width of the text control below them.
    shown->Wrap(520);
    column->Add(shown, 0, wxALL | wxEXPAND, 10);
    text_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxSize(520, 220),
                           wxTE_MULTILINE, wxDefaultValidator, "noteText");
    column->Add(text_, 1, wxLEFT | wxRIGHT | wxEXPAND, 10);
    // Read by its purpose; the tests find it by its window name.
    SetAccessibleName(text_, "Note on " + wxString::FromUTF8(passage));
    text_->SetName("noteText");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_SAVE, "&Save");
    buttons->Add(save, 0, wxALL, 5);
    // Delete is built only for a note already kept, so it can be reported only then.
    if (existing) {
        auto* remove = new wxButton(this, wxID_DELETE, "&Delete");
        buttons->Add(remove, 0, wxALL, 5);
        remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            outcome_ = Outcome::Deleted;
            EndModal(wxID_DELETE);
        });
    }
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        outcome_ = Outcome::Saved;
        EndModal(wxID_SAVE);
    });
    // Escape ends the dialog with the Cancel id, and outcome_ stays Cancelled.
    SetEscapeId(wxID_CANCEL);
    // Ctrl+Enter saves from the text (Enter there is a line break).
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, WXK_RETURN, wxID_SAVE}, {wxACCEL_CTRL, WXK_NUMPAD_ENTER, wxID_SAVE}};
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    // The accelerators send wxID_SAVE as a menu event. This handler records Saved just as the Save
    // button does.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        outcome_ = Outcome::Saved;
        EndModal(wxID_SAVE);
    }, wxID_SAVE);
    SetSizer(column);
    text_->SetFocus();
    // The caret starts after the existing text, so typing goes on with the note.
    text_->SetInsertionPointEnd();
}

NoteDialog::Outcome NoteDialog::Edit() {
    // Reset on every call, so a second Edit that is cancelled does not report the first one's
    // outcome.
    outcome_ = Outcome::Cancelled;
    ShowModal();
    return outcome_;
}

std::string NoteDialog::Text() const { return text_->GetValue().utf8_string(); }

}  // namespace quillmere
