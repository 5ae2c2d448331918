/*
 * Links the personal store to the pages. It keeps verse marks (highlight colour numbers and note
 * marks) that are rebuilt from the store after highlight, note, import, conflict and sync changes,
 * and when the store reports changes made elsewhere. RunQuery matches a prefix on the lowercased
 * query and draws the bookmarks, notes or sync pages, asking the host for confirmations, text, the
 * note editor and error reports; a query without a known prefix, or whose id or passage does not
 * parse, returns false.
 */
#include "session/PersonalSession.h"

#include <algorithm>
#include <chrono>

#include "data/AsciiText.h"
#include "personal/Passages.h"
#include "render/HighlightColours.h"
#include "render/PersonalPages.h"
#include "session/Dispatcher.h"

namespace quillmere {

namespace {

std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Digits only, 1 to 18 of them, so id * 10 cannot overflow int64; "bookmark:delete:42" gives 42
// and "bookmark:delete:42a" nothing. An empty prefix parses a bare number.
std::optional<std::int64_t> IdAfter(std::string_view q, std::string_view prefix) {
    if (!q.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = q.substr(prefix.size());
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

constexpr std::string_view NoNotes =
    "No notes yet. A note is written on the verses selected or shown with Ctrl+Shift+N, or from the mark of a "
    "verse's note.";

}  // namespace

bool PersonalSession::Open(const std::string& path, PersonalStore::Mode mode) {
    const bool ok = store_.Open(path, mode);
    // Marks are rebuilt even when opening fails; ReloadMarks leaves them empty for a store that is
    // not open.
    ReloadMarks();
    return ok;
}

void PersonalSession::ReloadMarks() {
    marks_.Clear();
    if (!store_.IsOpen()) return;
    for (const Highlight& h : store_.Highlights()) {
        // A colour that HighlightNumber does not know leaves the verse unmarked.
        if (const auto number = HighlightNumber(h.colour)) marks_.SetColour(h.verse, static_cast<std::uint8_t>(*number));
    }
    for (const Passage& p : store_.NotePassages()) {
        for (VerseIndex v = p.first; v <= p.last; ++v) marks_.SetNote(v);
    }
    // The verses the study notes cite carry the same mark.
    for (const Passage& p : store_.CitedPassages()) {
        for (VerseIndex v = p.first; v <= p.last; ++v) marks_.SetNote(v);
    }
}

void PersonalSession::PreparePage(Page& page) {
    // Marks are rebuilt here only when the store reports a change made elsewhere; this session's
    // own changes reload them as they happen.
    if (store_.ChangedElsewhere()) ReloadMarks();
    page.SetVerseMarks(marks_.Empty() ? nullptr : &marks_);
}

bool PersonalSession::AddBookmark(const Passage& passage, const std::string& label, const std::string& folder) {
    return store_.AddBookmark(passage, label, folder).has_value();
}

bool PersonalSession::SetHighlight(const Passage& passage, const std::string& colour) {
    if (!store_.SetHighlight(passage, colour)) return false;
    ReloadMarks();
    return true;
}

bool PersonalSession::SaveNote(std::int64_t id, const Passage& passage, const std::string& text) {
    bool ok;
    // Id 0 is a new note, where empty text stores nothing and counts as success; for an existing
    // note empty text deletes it.
    if (id == 0)
        ok = text.empty() || store_.AddNote(passage, text).has_value();
    else
        ok = text.empty() ? store_.DeleteNote(id) : store_.UpdateNote(id, text);
    if (ok) ReloadMarks();
    return ok;
}

bool PersonalSession::DeleteNote(std::int64_t id) {
    if (!store_.DeleteNote(id)) return false;
    ReloadMarks();
    return true;
}

bool PersonalSession::Import(const PersonalData& data) {
    if (!store_.Import(data)) return false;
    ReloadMarks();
    return true;
}

std::vector<Note> PersonalSession::NotesOn(const Passage& passage) {
    std::vector<Note> found;
    for (Note& n : store_.Notes()) {
        // Inclusive ranges overlap: a note on verses 3-5 is found for a passage 5-7, since 3 <= 7
        // and 5 <= 5.
        if (n.passage.first <= passage.last && passage.first <= n.passage.last) found.push_back(std::move(n));
    }
    return found;
}

std::vector<Note> PersonalSession::FindNotes(std::string_view text) {
    const std::vector<std::string> words = AsciiLowerWords(text);
    std::vector<Note> found;
    for (Note& n : store_.Notes()) {
        const std::string lower = AsciiLower(n.text);
        bool all = true;
        // Each word must appear somewhere in the lowercased note, as a substring; with no words
        // every note is found.
        for (const std::string& w : words) all = all && lower.find(w) != std::string::npos;
        if (all) found.push_back(std::move(n));
    }
    return found;
}

bool PersonalSession::RunQuery(const std::string& q, QueryContext& c) {
    Page& page = c.page;
    const std::string lower = AsciiLower(q);
    const QueryPrefix* known = FindQueryPrefix(lower);
    if (!known) return false;
    // The rest keeps the case it was typed in.
    const std::string rest = q.substr(known->text.size());
    switch (known->kind) {
        case QueryKind::Bookmarks: BookmarksPage(page, store_.Bookmarks(), PageSync()); return true;
        case QueryKind::Notes: NotesPage(page, "Notes", store_.Notes(), NoNotes, {}, {}, PageSync()); return true;
        case QueryKind::Sync: SyncPage(page, store_.ReadSyncStatus(), SystemMs()); return true;
        case QueryKind::NoteConflict: {
            // "note:conflict:take:ID:VERSION"
            const bool take = lower.starts_with("note:conflict:take:");
            const std::string tail = q.substr(known->text.size());
            const auto colon = tail.find(':');
            // What follows the prefix must be ID:N with both numbers; otherwise the query is left
            // to other handlers.
            const auto id = colon == std::string::npos ? std::nullopt : IdAfter(std::string_view(tail).substr(0, colon), "");
            const auto n = colon == std::string::npos ? std::nullopt : IdAfter(std::string_view(tail).substr(colon + 1), "");
            if (!id || !n) return false;
            std::string version;
            std::int64_t at = 0;
            // N picks among that note's conflicts only, counting from 0, since at advances just on
            // a matching id; "12:1" takes the second conflict of note 12, and no match leaves
            // version empty.
            for (const NoteConflict& conflict : store_.NoteConflicts())
                if (conflict.noteId == *id && at++ == *n) version = conflict.version;
            if (!store_.ResolveNoteConflict(*id, version, take)) c.host.ReportError(store_.Error());
            // Marks are rebuilt whether or not the resolution succeeded.
            ReloadMarks();
            NotesPage(page, "Notes", store_.Notes(), NoNotes, {}, {}, PageSync());
            return true;
        }
        case QueryKind::NotesSearch:
            if (rest.empty())
                NotesPage(page, "Notes", store_.Notes(), NoNotes);
            else
                NotesPage(page, "Notes: " + rest, FindNotes(rest), "No note holds these words.");
            return true;
        case QueryKind::NoteAction: {
            // "note:delete:" without a number is no passage either.
            const auto id = IdAfter(lower, known->text);
            if (!id) return false;
            // The note is deleted only when the user confirms; only a failed deletion reports the
            // store's error, and the notes page is redrawn either way.
            if (c.host.ConfirmLongSearch("Delete this note?", "Delete note") && !DeleteNote(*id))
                c.host.ReportError(store_.Error());
            NotesPage(page, "Notes", store_.Notes(), NoNotes);
            return true;
        }
        case QueryKind::Note: {
            // A text that is no passage is left to other handlers.
            const auto passage = PassageOfReference(rest);
            if (!passage) return false;
            std::vector<Note> notes = NotesOn(*passage);
            const std::vector<StudyNote> citing = StudyNotesCiting(*passage);
            // A verse only the study notes cite shows them; the editor is
            // for a verse's own note.
            if ((citing.empty() || !notes.empty()) && c.host.OpenNoteEditor(PassageText(*passage))) return true;
            NotesPage(page, "Notes on " + PassageText(*passage), notes, "No note on these verses.", citing,
                      PassageText(*passage));
            return true;
        }
        case QueryKind::BookmarkAction: return RunBookmarkAction(lower, *known, c);
        default: return RunStudyQuery(q, lower, *known, c);
    }
}

const PersonalPageSync* PersonalSession::PageSync() {
    const SyncStatus status = store_.ReadSyncStatus();
    // Null when not joined; otherwise the member pageSync_ is refilled, so what the pointer shows
    // changes at the next call.
    if (!status.joined) return nullptr;
    pageSync_.line = SyncStatusLine(status, SystemMs());
    pageSync_.conflicts = status.conflicts;
    return &pageSync_;
}

SyncReport PersonalSession::Synchronise(const SyncOptions& options) {
    // Marks are rebuilt after every synchronisation, whatever the report says.
    SyncReport report = store_.Synchronise(options);
    ReloadMarks();
    return report;
}

bool PersonalSession::RunBookmarkAction(const std::string& lower, const QueryPrefix& known, QueryContext& c) {
    const auto id = IdAfter(lower, known.text);
    if (!id) return false;
    // "bookmark:rename:" -> "rename"
    std::string_view action = known.text.substr(std::string_view("bookmark:").size());
    action.remove_suffix(1);
    std::vector<Bookmark> all = store_.Bookmarks();
    const Bookmark* b = nullptr;
    for (const Bookmark& each : all) {
        // b points into the local copy all, so it stays valid while the store changes below; an id
        // not found leaves b null and only the list is redrawn.
        if (each.id == *id) b = &each;
    }
    if (b && action == "delete") {
        if (c.host.ConfirmLongSearch("Delete the bookmark " + PassageText(b->passage) + "?", "Delete bookmark") &&
            !store_.DeleteBookmark(*id))
            c.host.ReportError(store_.Error());
    } else if (b) {
        const bool rename = action == "rename";
        const auto value = c.host.AskText(rename ? "Label of the bookmark " + PassageText(b->passage)
                                                 : "Folder of the bookmark " + PassageText(b->passage),
                                          rename ? "Rename bookmark" : "Move bookmark", rename ? b->label : b->folder);
        // Renaming keeps the folder and moving keeps the label; a cancelled prompt changes
        // nothing.
        if (value && !store_.UpdateBookmark(*id, rename ? *value : b->label, rename ? b->folder : *value))
            c.host.ReportError(store_.Error());
    }
    BookmarksPage(c.page, store_.Bookmarks());
    return true;
}

}  // namespace quillmere
