// Typed queries, the history list, Back and Forward, and links.
#include <wx/combobox.h>
#include <wx/utils.h>

#include "app/AutoPasteWatcher.h"
#include "app/MainWindow.h"
#include "app/PersonalDataPart.h"
#include "app/StudyPart.h"
#include "session/WindowRules.h"

namespace quillmere {

// The program's narrow text is UTF-8 on every platform it is built for.
std::string MainWindow::FieldQuery() const { return Field()->GetValue().utf8_string(); }

// A cursor of -1 means the newest entry: with three entries and cursor -1, entry 2 is shown.
std::string MainWindow::ShownQuery() const {
    const auto& entries = history_.Entries();
    const int at = history_.Cursor() >= 0 ? history_.Cursor() : history_.Count() - 1;
    // An empty history, or a cursor outside it, falls back to the field's text.
    if (at < 0 || at >= history_.Count()) return FieldQuery();
    return entries[static_cast<std::size_t>(at)];
}

// The history and the field's drop-down list grow together; OpenLink relies on their counts
// matching when it trims the list.
void MainWindow::AddHistoryEntry(const wxString& entry) {
    history_.Append(entry.utf8_string());
    Field()->Append(entry);
}

void MainWindow::SaveScrollOf(int entry) { history_.SaveScroll(entry, pageView_->ScrollPosition()); }

void MainWindow::Search() {
    typingTimer_.Stop();
    // Cursor -1 marks the newest entry as the one shown.
    history_.SetCursor(-1);
    const std::string q = FieldQuery();
    // A query with no letter runs nothing and changes neither the history nor the focus.
    if (!HasLetter(q, settings_.parallelBible)) return;
    // The scroll position of the page being left is saved before the new entry is appended.
    SaveScrollOf(history_.Count() - 1);
    RunQuery(q);
    AddHistoryEntry(Field()->GetValue());
    SetTitleFromField();
    FocusField();
    FocusHeadingWhenShown();
}

void MainWindow::ChooseFromHistory(int selection) {
    history_.SetCursor(selection);
    const std::string q = FieldQuery();
    if (!HasLetter(q, settings_.parallelBible)) return;
    // A choice from the list runs the field's query without adding a history entry or scheduling
    // the heading focus.
    RunQuery(q);
    SetTitleFromField();
    Field()->SetFocus();
}

void MainWindow::ShowEntry(int entry) {
    const wxString text = wxString::FromUTF8(history_.Entries()[static_cast<std::size_t>(entry)]);
    Field()->ChangeValue(text);
    SetTitleFromField();
    // The entry's saved scroll position is restored when its page is shown.
    pageView_->ScrollOnNextPage(history_.ScrollOf(entry));
    RunQuery(text.utf8_string());
    Field()->SetFocus();
}

void MainWindow::GoBack() {
    const auto move = history_.Back();
    // At either end of the history there is no move, so nothing happens.
    if (!move) return;
    SaveScrollOf(move->leave);
    ShowEntry(move->show);
}

void MainWindow::GoForward() {
    const auto move = history_.Forward();
    if (!move) return;
    SaveScrollOf(move->leave);
    ShowEntry(move->show);
}

void MainWindow::OpenLink(const wxString& target) {
    if (history_.DropForwardEntries()) {
        // The list is trimmed back to the history's count; with five items and three entries,
        // items 4 and 3 are deleted.
        for (unsigned n = Field()->GetCount(); n > static_cast<unsigned>(history_.Count()); --n) {
            Field()->Delete(n - 1);
        }
    }
    SaveScrollOf(history_.Count() - 1);
    const std::string t = target.utf8_string();
    // A browser target leaves the cursor, the field and the history as they were.
    if (OpensInBrowser(t)) {
        wxBusyCursor busy;
        OpenInBrowser(target);
        return;
    }
    history_.SetCursor(-1);
    RunQuery(t);
    // An action of the library page is done once, never again from the
    // history: the library page it shows takes its place.
    if (t.starts_with(LibraryActionPrefix)) return;
    // Only targets that are not library actions become history entries and the field's text.
    AddHistoryEntry(target);
    Field()->ChangeValue(target);
    SetTitleFromField();
    FocusField();
    FocusHeadingWhenShown();
}

void MainWindow::PageLinkClicked(const wxString& target) {
    if (personal_->FollowLink(target.utf8_string())) return;
    if (study_->FollowLink(target.utf8_string())) return;
    OpenLink(target);
}

// A right click on a selection looks it up.
void MainWindow::PageRightUp() {
    const wxString selection = pageView_->SelectedText();
    if (!selection.empty()) OpenLink(selection);
}

// Copy on select.
void MainWindow::PageLeftUp() { autoPaste_->CopySelection(pageView_->SelectedText()); }

}  // namespace quillmere
