/*
 * A panel whose controls drive the page view's search. Typing, Enter and the buttons call
 * FindInPage, which hands the text to the view's Find, or clears the search when the text is
 * empty. The view reports back through Found, which writes the count label. Showing or hiding the
 * bar calls relayout_ so the window makes room for it, and Dismiss also clears the page's marks
 * and gives the focus back to the page.
 */
#include "app/FindBar.h"

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AccessibleName.h"
#include "app/PageViewWindow.h"

namespace quillmere {

FindBar::FindBar(wxWindow* parent, PageViewWindow& view, std::function<void()> relayout)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "findBar"),
      view_(view),
      relayout_(std::move(relayout)) {
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Find in page:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    text_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
    SetAccessibleName(text_, "Find in page");
    row->Add(text_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* previous = new wxButton(this, wxID_ANY, "Previous");
    auto* next = new wxButton(this, wxID_ANY, "Next");
    auto* close = new wxButton(this, wxID_ANY, "Close");
    count_ = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(140, -1));
    row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(count_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->AddStretchSpacer();
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    SetSizer(row);
    // Each change of the text searches again, forwards.
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FindInPage(false); });
    // Enter: the next match; Shift+Enter: the previous one.
    text_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            Dismiss();
        } else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            FindInPage(e.ShiftDown());
        } else {
            // Other keys go on to the control, so typing still works.
            e.Skip();
        }
    });
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindInPage(true); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindInPage(false); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Dismiss(); });
}

wxString FindBar::CountText() const { return count_->GetLabel(); }

void FindBar::Open() {
    // Relayout only when the bar was hidden; reopening a shown bar just refocuses it.
    if (!IsShown()) {
        Show();
        relayout_();
    }
    text_->SetFocus();
    // Selecting the old text lets new typing replace it.
    text_->SelectAll();
}

void FindBar::Dismiss() {
    view_.ClearFind();
    Hide();
    relayout_();
    view_.Focus();
}

void FindBar::FindInPage(bool backwards) {
    const wxString text = text_->GetValue();
    // Empty text clears the marks and the count without asking the view to find anything.
    if (text.empty()) {
        view_.ClearFind();
        count_->SetLabel(wxString());
        return;
    }
    view_.Find(text, backwards);
}

void FindBar::Found(long count) {
    // An answer that comes while the bar is hidden or its text is empty is ignored, so it cannot
    // refill a count that was cleared. Otherwise 1 gives "1 match", 3 gives "3 matches", and 0
    // gives "No matches".
    if (!IsShown() || text_->GetValue().empty()) return;
    count_->SetLabel(count == 1 ? wxString("1 match")
                                : count > 1 ? wxString::Format("%ld matches", count) : wxString("No matches"));
}

}  // namespace quillmere
