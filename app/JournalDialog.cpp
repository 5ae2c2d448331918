/*
 * Runs the modal editor for one study note, a title line and a multi-line Markdown text. The
 * caller passes a preview callback and reads the result from Edit, which returns how the dialog
 * closed, and from Title and Text. Save, Delete and the Ctrl+Enter accelerator all go through End,
 * which records the outcome before closing. Cancel and Escape close without End and leave the
 * Cancelled outcome that Edit set. Preview hands the current field contents to the callback
 * without closing the dialog.
 */
#include "app/JournalDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AccessibleName.h"

namespace quillmere {

namespace {
// The Preview button and the Ctrl+P accelerator share this id; it sits above wxID_HIGHEST so it
// cannot collide with the toolkit's stock ids.
constexpr int PreviewId = wxID_HIGHEST + 41;
}

JournalDialog::JournalDialog(wxWindow* parent, const std::string& title, const std::string& text, bool existing,
                             std::function<void(const std::string&, const std::string&)> preview)
    : wxDialog(parent, wxID_ANY, existing ? "Study note" : "New study note", wxDefaultPosition, wxSize(640, 520),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "journalDialog"),
      preview_(std::move(preview)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "&Title:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    title_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "journalTitle");
    column->Add(title_, 0, wxALL | wxEXPAND, 10);
    auto* hint = new wxStaticText(this, wxID_ANY,
                                  "&Markdown: # heading, *emphasis*, **strong**, - list, > quote, [text](address); "
                                  "references such as Rom 8:28-39 become links. Ctrl+P: preview in the page.");
    hint->Wrap(600);
    column->Add(hint, 0, wxLEFT | wxRIGHT, 10);
    text_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(text), wxDefaultPosition, wxSize(600, 320),
                           wxTE_MULTILINE, wxDefaultValidator, "journalText");
    // Proportion 1 makes the text box the only part that grows when the dialog is resized; the
    // title, the hint and the buttons keep their height.
    column->Add(text_, 1, wxALL | wxEXPAND, 10);
    // A screen reader names the fields as their labels do.
    SetAccessibleName(title_, "Title");
    SetAccessibleName(text_, "Study note in Markdown");
    title_->SetName("journalTitle");
    text_->SetName("journalText");

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_SAVE, "&Save");
    buttons->Add(save, 0, wxALL, 5);
    auto* previewButton = new wxButton(this, PreviewId, "&Preview");
    buttons->Add(previewButton, 0, wxALL, 5);
    // The Delete button exists only for a note that is already kept, so only such a note can end
    // with Outcome::Deleted.
    if (existing) {
        auto* remove = new wxButton(this, wxID_DELETE, "&Delete");
        buttons->Add(remove, 0, wxALL, 5);
        remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(Outcome::Deleted, wxID_DELETE); });
    }
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 5);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(Outcome::Saved, wxID_SAVE); });
    previewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Preview(); });
    // Escape ends the dialog as Cancel does, without End, so outcome_ keeps the Cancelled value
    // that Edit set.
    SetEscapeId(wxID_CANCEL);
    // Ctrl+Enter saves from the text (Enter there is a line break); Ctrl+P
    // shows the preview.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, WXK_RETURN, wxID_SAVE},
                                 {wxACCEL_CTRL, WXK_NUMPAD_ENTER, wxID_SAVE},
                                 {wxACCEL_CTRL, 'P', PreviewId}};
    SetAcceleratorTable(wxAcceleratorTable(3, keys));
    // Accelerators send menu events rather than button events, so Ctrl+Enter and Ctrl+P need their
    // own menu bindings under the same ids as the buttons.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { End(Outcome::Saved, wxID_SAVE); }, wxID_SAVE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Preview(); }, PreviewId);
    SetSizer(column);
    // A new note without a title starts in the title field. Otherwise the text field gets the
    // focus with the caret at its end, so typing continues the note.
    if (title.empty() && !existing) {
        title_->SetFocus();
    } else {
        text_->SetFocus();
        text_->SetInsertionPointEnd();
    }
}

// The outcome is stored before EndModal, so it is in place when ShowModal returns inside Edit.
void JournalDialog::End(Outcome outcome, int id) {
    outcome_ = outcome;
    EndModal(id);
}

void JournalDialog::Preview() {
    if (preview_) preview_(Title(), Text());
}

JournalDialog::Outcome JournalDialog::Edit() {
    // The outcome is reset on every call, so a reused dialog closed by Cancel or Escape reports
    // Cancelled rather than an earlier result.
    outcome_ = Outcome::Cancelled;
    ShowModal();
    return outcome_;
}

// The value goes back out as UTF-8, matching the FromUTF8 conversion the constructor used to fill
// the field.
std::string JournalDialog::Title() const { return title_->GetValue().utf8_string(); }
std::string JournalDialog::Text() const { return text_->GetValue().utf8_string(); }

}  // namespace quillmere
