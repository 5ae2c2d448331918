/*
 * Connects the reader's bookmark, highlight and note commands to a PersonalSession for one window.
 * Each command picks its passage through TargetPassage, which tries the page's selection first and
 * then the current query read as a reference. It then calls EnsureWritable, changes the session
 * and, for highlights and notes, re-runs the current query through run_ so the page shows the
 * change. Open reads the database at start and, when the file is damaged, moves it aside and
 * offers its newest backup. Editors and menus started from a page key or a query are deferred with
 * CallAfter, and every failure ends in ReportError's message box.
 */
#include "app/PersonalDataPart.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "app/NoteDialog.h"
#include "app/PageViewWindow.h"
#include "personal/Passages.h"
#include "render/HighlightColours.h"

namespace quillmere {

namespace {

// Uses the view's explicit length, so the text need not be null-terminated.
wxString Wx(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

// The verse text shown in the note dialog, joined by single spaces and cut at 12 verses. A passage
// of 12 verses (last = first + 11) is shown whole. One of 20 verses shows its first 12 followed by
// " ...".
std::string VersesOf(const Passage& p) {
    std::string text;
    // Both bounds are needed: the loop stops at the passage's end or after the twelfth verse,
    // whichever comes first.
    for (VerseIndex v = p.first; v <= p.last && v < p.first + 12; ++v) {
        if (!text.empty()) text += ' ';
        text += std::string(VerseTextOf(VerseTable[v]));
    }
    if (p.last >= p.first + 12) text += " ...";
    return text;
}

}  // namespace

PersonalDataPart::PersonalDataPart(wxFrame& window, PageViewWindow& view, std::function<std::string()> currentQuery,
                                   std::function<void(const std::string&)> run)
    : window_(window), view_(view), currentQuery_(std::move(currentQuery)), run_(std::move(run)) {}

void PersonalDataPart::Open(const std::string& path) {
    path_ = path;
    // A successful open can still carry a Newer fault; the reader is told, but the store stays
    // open.
    if (session_.Open(path, PersonalStore::Mode::Read)) {
        if (session_.Store().Fault() == StoreFault::Newer) ReportError(session_.Store().Error());
        return;
    }
    // Only a Damaged fault leads to recovery; any other failure is reported and the store is left
    // unopened.
    if (session_.Store().Fault() != StoreFault::Damaged) {
        ReportError(session_.Store().Error());
        return;
    }
    // Backups are listed before the damaged file is moved. The first entry is the one offered as
    // the newest.
    const std::vector<std::string> backups = BackupFiles(path);
    const std::string aside = KeepDamagedAside(path);
    std::string message = DamagedMessage(path, aside, backups);
    // An empty name from KeepDamagedAside means the file could not be moved aside, so nothing is
    // restored or reopened.
    if (aside.empty()) {
        ReportError(message);
        return;
    }
    if (!backups.empty()) {
        wxMessageDialog ask(&window_, Wx(message + "\n\nRestore the newest backup?"), "Damaged database",
                            wxYES_NO | wxYES_DEFAULT | wxICON_WARNING);
        // Declining the offer, or a failed restore, still falls through to the reopen below, which
        // then starts from no file.
        if (ask.ShowModal() == wxID_YES && !RestoreBackup(backups.front(), path))
            ReportError("The backup " + backups.front() + " could not be restored; it is kept as it is.");
    } else {
        ReportError(message + " A new, empty database is started.");
    }
    // Reopens for reading after a restore, or over the moved file's place, where the message
    // promised an empty database.
    if (!session_.Open(path, PersonalStore::Mode::Read)) ReportError(session_.Store().Error());
}

// Returns at once when the store is open, has no fault and is writable; otherwise it reopens path_
// for writing. The reopen can follow a read-only open or a failed one.
bool PersonalDataPart::EnsureWritable() {
    PersonalStore& store = session_.Store();
    if (store.IsOpen() && store.Fault() == StoreFault::None && store.Writable()) return true;
    if (!session_.Open(path_, PersonalStore::Mode::Write)) {
        ReportError(store.Error());
        return false;
    }
    return true;
}

// The selected verse links are parsed as one reference. No selection gives no passage.
std::optional<Passage> PersonalDataPart::SelectedPassage() {
    const std::string verses = view_.SelectedVerseLinks();
    if (verses.empty()) return std::nullopt;
    return PassageOfReference(verses);
}

// The order matters: a selection overrides the passage the query shows. The reader is told only
// when neither exists.
std::optional<Passage> PersonalDataPart::TargetPassage() {
    if (auto selected = SelectedPassage()) return selected;
    // A query that is not a reference, such as a search, gives no passage here.
    if (auto shown = PassageOfReference(currentQuery_())) return shown;
    ReportError("Select verses in the page, or show a passage (a reference such as John 3:16), first.");
    return std::nullopt;
}

void PersonalDataPart::Bookmark() {
    const auto passage = TargetPassage();
    // The passage is found before write access is sought, so a missing target never opens the
    // database for writing.
    if (!passage || !EnsureWritable()) return;
    if (!session_.AddBookmark(*passage, {})) ReportError(session_.Store().Error());
}

void PersonalDataPart::Highlight(int colour) {
    const auto passage = TargetPassage();
    if (!passage || !EnsureWritable()) return;
    // A number with no colour, 0 included, gives null. An empty name is then passed, which takes
    // the highlight off.
    const HighlightColour* c = HighlightByNumber(colour);
    if (!session_.SetHighlight(*passage, c ? std::string(c->name) : std::string())) {
        ReportError(session_.Store().Error());
        return;
    }
    ShowAgain();
}

void PersonalDataPart::ShowHighlightMenu() {
    // Deferred so the menu pops up after the key event that asked for it has ended.
    window_.CallAfter([this] { PopUpHighlightMenu(); });
}

// Menu ids 1, 2, ... follow the order of HighlightColours and are passed to Highlight as colour
// numbers, with Alt+id as the shortcut text. Id 100 is "No highlight" and becomes 0.
void PersonalDataPart::PopUpHighlightMenu() {
    wxMenu menu;
    int id = 1;
    for (const HighlightColour& c : HighlightColours()) {
        wxString label = Wx(c.label);
        // The mnemonic goes before the first occurrence of the colour's key in the lowercased
        // label. With label "Yellow" and key 'y', the label becomes "&Yellow". A key that is not
        // found adds no mnemonic.
        const int at = label.Lower().Find(wxUniChar(c.key));
        if (at != wxNOT_FOUND) label.insert(static_cast<std::size_t>(at), "&");
        menu.Append(id, label + "\tAlt+" + wxString::Format("%d", id));
        ++id;
    }
    menu.AppendSeparator();
    menu.Append(100, "&No highlight\tAlt+0");
    // The menu pops up 40 pixels right of and below the view window's position. A dismissed menu
    // returns wxID_NONE and changes nothing.
    const int chosen = window_.GetPopupMenuSelectionFromUser(menu, view_.Window()->GetPosition() + wxPoint(40, 40));
    if (chosen == wxID_NONE) return;
    Highlight(chosen == 100 ? 0 : chosen);
}

// The editor and the menu open once the key's event has ended (a key from
// the page arrives inside the web view's message handler).
void PersonalDataPart::EditNote() {
    // The passage is copied into the lambda because the local value is gone by the time the
    // deferred call runs.
    if (const auto passage = TargetPassage()) window_.CallAfter([this, p = *passage] { EditNoteOn(p); });
}

// Only the first note found on the passage is edited. The dialog then works on that note's own
// passage, which can differ from the one asked for.
void PersonalDataPart::EditNoteOn(const Passage& passage) {
    const std::vector<Note> there = session_.NotesOn(passage);
    const Note* note = there.empty() ? nullptr : &there.front();
    const Passage on = note ? note->passage : passage;
    NoteDialog dialog(&window_, PassageText(on), VersesOf(on), note ? note->text : std::string(), note != nullptr);
    const NoteDialog::Outcome outcome = dialog.Edit();
    // Write access is sought only after the dialog closes, so cancelling never opens the database
    // for writing.
    if (outcome == NoteDialog::Outcome::Cancelled || !EnsureWritable()) return;
    // Deleting is saved as empty text. Id 0 marks a new note.
    const std::string text = outcome == NoteDialog::Outcome::Deleted ? std::string() : dialog.Text();
    if (!session_.SaveNote(note ? note->id : 0, on, text)) {
        ReportError(session_.Store().Error());
        return;
    }
    ShowAgain();
}

// The editor opens once the query that asked for it has ended.
bool PersonalDataPart::OpenNoteEditor(std::string_view reference) {
    // Returns false only when the reference does not parse. True means the editor is queued, not
    // that it has opened.
    const auto passage = PassageOfReference(reference);
    if (!passage) return false;
    window_.CallAfter([this, p = *passage] { EditNoteOn(p); });
    return true;
}

// Sorts the page's links into three cases. A "note:" link that is not "note:delete:" (say
// "note:John 3:16") opens the editor, and the view's pending scroll is dropped because no page
// follows. A "bookmark:" or "note:delete:" link changes data, so it runs only when the store is
// writable. Any other link returns false so the caller handles it.
bool PersonalDataPart::FollowLink(const std::string& target) {
    const bool action = target.starts_with("bookmark:") || target.starts_with("note:delete:");
    if (target.starts_with("note:") && !action) {
        run_(target);  // the editor: no page
        view_.CancelScrollRequest();
        return true;
    }
    if (!action) return false;
    // Still returns true when the store cannot be written, so the link is taken as handled and the
    // error message is the only result.
    if (EnsureWritable()) run_(target);
    return true;
}

// Write access is sought only after OK. Cancelling and an unwritable store both return nullopt, so
// the caller changes nothing either way.
std::optional<std::string> PersonalDataPart::AskText(std::string_view prompt, std::string_view caption,
                                                     std::string_view value) {
    wxTextEntryDialog ask(&window_, Wx(prompt), Wx(caption), Wx(value));
    if (ask.ShowModal() != wxID_OK) return std::nullopt;
    if (!EnsureWritable()) return std::nullopt;
    return ask.GetValue().utf8_string();
}

void PersonalDataPart::ReportError(std::string_view message) {
    // Every error of this part uses the same caption and is modal on the main window.
    wxMessageBox(Wx(message), "Bookmarks, notes and highlights", wxOK | wxICON_ERROR, &window_);
}

}  // namespace quillmere
