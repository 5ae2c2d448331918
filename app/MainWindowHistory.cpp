// Typed queries, the history list, Back and Forward, and links.
#include <wx/combobox.h>
#include <wx/utils.h>

#include "app/MainWindow.h"
#include "app/WebEngine.h"
#include "session/WindowRules.h"

namespace quillmere {

std::string QuillmereForm::FieldQuery(bool utf8Fallback) const {
    // The program's narrow text is UTF-8 on every platform it is built for
    // now, so the UTF-8 fallback of a failed conversion is never needed.
    (void)utf8Fallback;
    return SearchField->GetValue().utf8_string();
}

void QuillmereForm::AddHistoryEntry(const wxString& entry) {
    history_.Append(entry.utf8_string());
    SearchField->Append(entry);
}

void QuillmereForm::SaveScrollOf(int entry) { history_.SaveScroll(entry, PageView->ScrollPosition()); }

void QuillmereForm::OnSearch(wxCommandEvent&) {
    TypingTimer.Stop();
    history_.SetCursor(-1);
    const std::string q = FieldQuery(true);
    if (!HasLetter(q, settings_.parallelBible)) return;
    SaveScrollOf(history_.Count() - 1);
    RunQuery(q);
    AddHistoryEntry(SearchField->GetValue());
    SetTitleFromField();
    FocusField();
}

void QuillmereForm::OnHistorySelected(wxCommandEvent& event) {
    history_.SetCursor(event.GetSelection());
    const std::string q = FieldQuery(false);
    if (!HasLetter(q, settings_.parallelBible)) return;
    RunQuery(q);
    SetTitleFromField();
    SearchField->SetFocus();
}

void QuillmereForm::ShowEntry(int entry) {
    const wxString text = wxString::FromUTF8(history_.Entries()[static_cast<std::size_t>(entry)]);
    SearchField->ChangeValue(text);
    SetTitleFromField();
    PageView->ScrollOnNextPage(history_.ScrollOf(entry));
    RunQuery(text.utf8_string());
    SearchField->SetFocus();
}

void QuillmereForm::OnBack(wxCommandEvent&) {
    const auto move = history_.Back();
    if (!move) return;
    SaveScrollOf(move->leave);
    ShowEntry(move->show);
}

void QuillmereForm::OnForward(wxCommandEvent&) {
    const auto move = history_.Forward();
    if (!move) return;
    SaveScrollOf(move->leave);
    ShowEntry(move->show);
}

void QuillmereForm::OnLinkClicked(const wxString& target) {
    if (history_.DropForwardEntries()) {
        for (unsigned n = SearchField->GetCount(); n > static_cast<unsigned>(history_.Count()); --n) {
            SearchField->Delete(n - 1);
        }
    }
    SaveScrollOf(history_.Count() - 1);
    const std::string t = target.utf8_string();
    if (OpensInBrowser(t)) {
        wxBusyCursor busy;
        if (!engine::OpenInBrowser(t)) wxLaunchDefaultBrowser(target);
        return;
    }
    history_.SetCursor(-1);
    RunQuery(t);
    AddHistoryEntry(target);
    SearchField->ChangeValue(target);
    SetTitleFromField();
    FocusField();
}

void QuillmereForm::PageLinkClicked(const wxString& target) { OnLinkClicked(target); }

}  // namespace quillmere
