// The study note editor: the note's title and its Markdown as typed, in the
// toolkit's own text controls, with Save (also Ctrl+Enter), Preview (also
// Ctrl+P: the note as it will look, shown in the window's page), Delete (a
// note already kept) and Cancel (also Escape).
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

class wxTextCtrl;

namespace quillmere {

class JournalDialog : public wxDialog {
public:
    enum class Outcome { Cancelled, Saved, Deleted };

    // preview: shows the title and text in the window's page.
    JournalDialog(wxWindow* parent, const std::string& title, const std::string& text, bool existing,
                  std::function<void(const std::string& title, const std::string& text)> preview);

    // Shows the dialog until it is closed.
    Outcome Edit();
    std::string Title() const;
    std::string Text() const;
    wxTextCtrl* TitleControl() const { return title_; }
    wxTextCtrl* TextControl() const { return text_; }

private:
    void End(Outcome outcome, int id);
    void Preview();

    wxTextCtrl* title_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    std::function<void(const std::string&, const std::string&)> preview_;
    Outcome outcome_ = Outcome::Cancelled;
};

}  // namespace quillmere
