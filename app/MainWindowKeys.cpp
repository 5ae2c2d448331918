// Keys, the wheel and the find bar: typing into the page goes to the search
// field, arrow keys in the field scroll the page, Ctrl + wheel and
// Ctrl+plus/minus/0 change the font size, and the window's shortcuts.
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/AccessibleName.h"
#include "app/MainWindow.h"
#include "session/WindowRules.h"

namespace quillmere {

namespace {

enum ShortcutId {
    IdBack = wxID_HIGHEST + 100,
    IdForward,
    IdFocusField,
    IdHelp,
    IdFind,
    IdPrint,
    IdLarger,
    IdSmaller,
    IdStandardSize,
    IdClose,
};

}  // namespace

void QuillmereForm::SetupShortcuts() {
    const wxAcceleratorEntry entries[] = {
        {wxACCEL_ALT, WXK_LEFT, IdBack},          {wxACCEL_ALT, WXK_RIGHT, IdForward},
        {wxACCEL_CTRL, 'L', IdFocusField},        {wxACCEL_NORMAL, WXK_F6, IdFocusField},
        {wxACCEL_NORMAL, WXK_F1, IdHelp},         {wxACCEL_CTRL, 'F', IdFind},
        {wxACCEL_CTRL, 'P', IdPrint},             {wxACCEL_CTRL, '+', IdLarger},
        {wxACCEL_CTRL, '=', IdLarger},            {wxACCEL_CTRL, WXK_NUMPAD_ADD, IdLarger},
        {wxACCEL_CTRL | wxACCEL_SHIFT, '=', IdLarger},
        {wxACCEL_CTRL, '-', IdSmaller},           {wxACCEL_CTRL, WXK_NUMPAD_SUBTRACT, IdSmaller},
        {wxACCEL_CTRL, '0', IdStandardSize},      {wxACCEL_CTRL, WXK_NUMPAD0, IdStandardSize},
        {wxACCEL_CTRL, 'Q', IdClose},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(entries)), entries));
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnBack(e); }, IdBack);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnForward(e); }, IdForward);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { FocusField(); }, IdFocusField);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnHelp(e); }, IdHelp);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowFindBar(); }, IdFind);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { PageView->Print(); }, IdPrint);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ChangeFontSize(1); }, IdLarger);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ChangeFontSize(-1); }, IdSmaller);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ChangeFontSize(0); }, IdStandardSize);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, IdClose);
}

void QuillmereForm::ChangeFontSize(int direction) {
    if (direction == 0) {
        settings_.preferences.fontSize = -1;
    } else {
        settings_.preferences.fontSize = FontSizeStep(settings_.preferences.fontSize, direction > 0);
    }
    ApplyPageFonts();
}

void QuillmereForm::OnPageWheel(wxMouseEvent& event) {
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    ChangeFontSize(event.GetWheelRotation() >= 0 ? 1 : -1);
}

void QuillmereForm::PageCtrlWheel(int rotation) {
    wxMouseEvent made(wxEVT_MOUSEWHEEL);
    made.SetControlDown(true);
    made.m_wheelRotation = rotation;
    OnPageWheel(made);
}

void QuillmereForm::OnSearchFieldWheel(wxMouseEvent& event) {
    if (event.ControlDown()) {
        OnPageWheel(event);
        return;
    }
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    PageView->ScrollBy(-3 * event.GetWheelRotation() / delta, 0);
}

void QuillmereForm::OnSearchFieldChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP: PageView->ScrollBy(-1, 0); return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: PageView->ScrollBy(1, 0); return;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP: PageView->ScrollBy(0, -1); return;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: PageView->ScrollBy(0, 1); return;
        default: event.Skip();
    }
}

void QuillmereForm::OnPageChar(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    switch (ClassifyPageKey(code, event.GetModifiers() == wxMOD_CONTROL, code == WXK_NUMPAD_ENTER)) {
        case PageKey::SelectAllAndCopy: PageView->SelectAll(); break;  // copied when the selection is reported
        case PageKey::Backspace: {
            const wxString text = SearchField->GetValue();
            if (!text.empty()) SearchField->SetValue(text.Left(text.length() - 1));
            break;
        }
        case PageKey::Run: {
            wxCommandEvent made;
            OnSearch(made);
            break;
        }
        case PageKey::Append: SearchField->SetValue(SearchField->GetValue() + wxUniChar(code)); break;
        case PageKey::None: break;
    }
    event.Skip();
}

bool QuillmereForm::PageKey(const wxString& key, bool ctrl, bool alt, bool shift) {
    wxCommandEvent none;
    if (alt && !ctrl && key == "ArrowLeft") return OnBack(none), true;
    if (alt && !ctrl && key == "ArrowRight") return OnForward(none), true;
    if (ctrl && !alt) {
        if (key == "l" || key == "L") return FocusField(), true;
        if (key == "f" || key == "F") return ShowFindBar(), true;
        if (key == "p" || key == "P") return PageView->Print(), true;
        if (key == "+" || key == "=") return ChangeFontSize(1), true;
        if (key == "-" || key == "_") return ChangeFontSize(-1), true;
        if (key == "0") return ChangeFontSize(0), true;
        if (key == "q" || key == "Q") return Close(), true;
        return false;
    }
    if (alt) return false;
    if (key == "F6") return FocusField(), true;
    if (key == "F1") return OnHelp(none), true;
    if (key == "Escape") return SearchField->SetFocus(), true;
    wxKeyEvent made(wxEVT_CHAR);
    made.SetShiftDown(shift);
    if (key == "Backspace") {
        made.m_keyCode = WXK_BACK;
    } else if (key == "Enter") {
        made.m_keyCode = WXK_RETURN;
    } else if (key.length() == 1 && key[0] > 32 && key[0] < 126) {
        made.m_keyCode = static_cast<int>(key[0].GetValue());
        made.m_uniChar = key[0];
    } else {
        return false;
    }
    OnPageChar(made);
    return true;
}

void QuillmereForm::BuildFindBar() {
    findBar_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "findBar");
    findBar_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(findBar_, wxID_ANY, "Find in page:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    findText_ = new wxTextCtrl(findBar_, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1), wxTE_PROCESS_ENTER);
    SetAccessibleName(findText_, "Find in page");
    row->Add(findText_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* previous = new wxButton(findBar_, wxID_ANY, "Previous");
    auto* next = new wxButton(findBar_, wxID_ANY, "Next");
    auto* close = new wxButton(findBar_, wxID_ANY, "Close");
    findCount_ = new wxStaticText(findBar_, wxID_ANY, wxString(), wxDefaultPosition, wxSize(140, -1));
    row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(findCount_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->AddStretchSpacer();
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    findBar_->SetSizer(row);
    findText_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FindInPage(false); });
    // Enter: the next match; Shift+Enter: the previous one.
    findText_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            HideFindBar();
        } else if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) {
            FindInPage(e.ShiftDown());
        } else {
            e.Skip();
        }
    });
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindInPage(true); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindInPage(false); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { HideFindBar(); });
}

wxString QuillmereForm::FindCountText() const { return findCount_->GetLabel(); }

void QuillmereForm::ShowFindBar() {
    if (!findBar_->IsShown()) {
        findBar_->Show();
        GetSizer()->Layout();
        wxSizeEvent made(GetSize());
        OnWindowSize(made);
    }
    findText_->SetFocus();
    findText_->SelectAll();
}

void QuillmereForm::HideFindBar() {
    PageView->ClearFind();
    findBar_->Hide();
    GetSizer()->Layout();
    wxSizeEvent made(GetSize());
    OnWindowSize(made);
    PageView->Focus();
}

void QuillmereForm::FindInPage(bool backwards) {
    const wxString text = findText_->GetValue();
    if (text.empty()) {
        PageView->ClearFind();
        findCount_->SetLabel(wxString());
        return;
    }
    PageView->Find(text, backwards);
}

void QuillmereForm::PageFound(long count) {
    if (!findBar_->IsShown() || findText_->GetValue().empty()) return;
    findCount_->SetLabel(count == 1 ? wxString("1 match")
                                    : count > 1 ? wxString::Format("%ld matches", count) : wxString("No matches"));
}

}  // namespace quillmere
