/*
 * Builds the pages of a reader's own data: bookmarks grouped by folder, notes with their verses,
 * and the sync status, plus NoteTextHtml, which turns a note's plain text into HTML with its
 * references made links. Each page builder first holds a SingleColumnPart so its cells span the
 * window even beside a parallel Bible. It then appends a heading block and, when synchronised, a
 * status line, then its cells, and ends with ShowPage. Actions are links whose targets name the
 * action and the record id, such as "bookmark:delete:ID"; AppendLink escapes every target and
 * text.
 */
#include "render/PersonalPages.h"

#include <algorithm>

#include "personal/Citations.h"
#include "personal/Passages.h"
#include "refs/BookNames.h"
#include "refs/References.h"
#include "render/HtmlText.h"
#include "render/JournalPages.h"

namespace quillmere {

namespace {

// A note on a long passage shows this many verses; its link shows all.
constexpr VerseIndex ShownVersesOfNote = 12;

// Callers pass target and text unescaped; both are escaped here, so text that already holds HTML
// must not be passed.
void AppendLink(std::string& out, std::string_view target, std::string_view text) {
    out += "<a href=\"";
    out += EscapeHtmlText(target);
    out += "\">";
    out += EscapeHtmlText(text);
    out += "</a>";
}

// Shows at most ShownVersesOfNote verses: for a passage of verses 100 to 130, last is min(130,
// 111), so verses 100 to 111 appear, then "...". Verse numbers are written only when the passage
// has more than one verse.
void AppendVerses(std::string& out, const Passage& p) {
    const VerseIndex last = std::min(p.last, p.first + ShownVersesOfNote - 1);
    for (VerseIndex v = p.first; v <= last; ++v) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        if (p.first != p.last) {
            out += "<sup>";
            out += a.verse;
            out += "</sup> ";
        }
        out += EscapeHtmlText(a.text);
        out += ' ';
    }
    if (last < p.last) out += "...";
}

// A note's conflict versions: the text another machine wrote at the same
// time, with the links that take it and drop it.
void AppendConflicts(std::string& out, std::int64_t noteId, const std::vector<NoteConflict>& conflicts) {
    // n counts only this note's conflicts, in list order, so for conflicts on notes 7, 9, 7 the
    // two of note 7 get ids "7:0" and "7:1".
    int n = 0;
    for (const NoteConflict& c : conflicts) {
        if (c.noteId != noteId) continue;
        // The version by its place among the note's: numbers alone come
        // through a query's clean-up.
        const std::string id = std::to_string(noteId) + ":" + std::to_string(n++);
        out += "<blockquote><small>Another version";
        if (!c.device.empty()) out += " from " + EscapeHtmlText(c.device);
        out += ", written at the same time:</small><br>" + NoteTextHtml(c.text) + "<br><small>[";
        AppendLink(out, "note:conflict:take:" + id, "take it");
        out += "] [";
        AppendLink(out, "note:conflict:drop:" + id, "drop it");
        out += "]</small></blockquote>";
    }
}

// Whole minutes since thenMs, floored at zero so a future time reads "just now"; a time of zero or
// less reads "never". Under 120 minutes counts minutes and under 48 hours counts hours, so 150
// minutes gives "2 hours ago" and 3000 minutes gives "2 days ago"; hours and days are never below
// two.
std::string Ago(std::int64_t nowMs, std::int64_t thenMs) {
    if (thenMs <= 0) return "never";
    const std::int64_t minutes = std::max<std::int64_t>(0, (nowMs - thenMs) / 60000);
    if (minutes == 0) return "just now";
    if (minutes < 120) return std::to_string(minutes) + (minutes == 1 ? " minute ago" : " minutes ago");
    if (minutes < 48 * 60) return std::to_string(minutes / 60) + " hours ago";
    return std::to_string(minutes / (24 * 60)) + " days ago";
}

}  // namespace

// Walks the text once: where ReferenceLengthAt finds a span that still looks like a reference
// after normalising, the span as written becomes a link to itself and is skipped; otherwise one
// byte is written, with line breaks as <br> and the rest escaped.
std::string NoteTextHtml(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = ReferenceLengthAt(text, i);
        if (length > 0) {
            std::string reference(text.substr(i, length));
            std::string query = reference;
            NormaliseQuery(query);
            if (LooksLikeReference(query)) {
                AppendLink(out, reference, reference);
                i += length;
                continue;
            }
        }
        const char c = text[i];
        if (c == '\n') {
            out += "<br>";
        } else if (c == '\r') {
            // A "\r\n" pair gives one <br>, from its "\n"; a lone "\r" gives its own.
            if (i + 1 >= text.size() || text[i + 1] != '\n') out += "<br>";
        } else {
            out += EscapeHtmlText(std::string_view(&text[i], 1));
        }
        ++i;
    }
    return out;
}

namespace {

void AppendSyncLine(Page& page, const PersonalPageSync* sync) {
    if (sync && !sync->line.empty()) page.AppendBlock("<p><small>" + EscapeHtmlText(sync->line) + "</small></p>");
}

}  // namespace

void BookmarksPage(Page& page, const std::vector<Bookmark>& bookmarks, const PersonalPageSync* sync) {
    // Held until the function returns, so every block and cell below is written in one column.
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", "Bookmarks"));
    AppendSyncLine(page, sync);
    if (bookmarks.empty()) {
        page.AppendCell("No bookmarks yet. Ctrl+D or the bookmark button keeps the passage shown or the verses "
                        "selected.");
        page.RowBreak();
        page.ShowPage();
        return;
    }
    std::vector<const Bookmark*> sorted;
    for (const Bookmark& b : bookmarks) sorted.push_back(&b);
    // A stable sort keeps each folder's bookmarks in the order given; the empty folder name sorts
    // first, so "Not in a folder" leads.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Bookmark* a, const Bookmark* b) { return a->folder < b->folder; });
    // folder points at this sentinel until the first heading; the test by address keeps a </ul>
    // from being written before any <ul>.
    const std::string none = "\x01";
    const std::string* folder = &none;
    std::string out;
    for (const Bookmark* b : sorted) {
        if (b->folder != *folder) {
            if (folder != &none) out += "</ul>";
            folder = &b->folder;
            out += HeadingFragment(page.preferences(), "h2",
                                   folder->empty() ? std::string("Not in a folder") : EscapeHtmlText(*folder));
            out += "<ul>";
        }
        const std::string passage = PassageText(b->passage);
        out += "<li>";
        AppendLink(out, passage, passage);
        if (!b->label.empty()) {
            out += ": ";
            out += EscapeHtmlText(b->label);
        }
        const std::string id = std::to_string(b->id);
        out += " <small>[";
        AppendLink(out, "bookmark:rename:" + id, "rename");
        out += "] [";
        AppendLink(out, "bookmark:move:" + id, "move");
        out += "] [";
        AppendLink(out, "bookmark:delete:" + id, "delete");
        out += "]</small></li>";
    }
    out += "</ul>";
    page.AppendCell(out);
    page.ShowPage();
}

void NotesPage(Page& page, std::string_view title, const std::vector<Note>& notes, std::string_view empty,
               const std::vector<StudyNote>& citing, std::string_view reference, const PersonalPageSync* sync) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(title)));
    AppendSyncLine(page, sync);
    // With no notes, the empty line is still followed by the study notes citing the reference.
    if (notes.empty()) {
        page.AppendCell(EscapeHtmlText(empty));
        page.RowBreak();
        CitingStudyNotesPart(page, reference, citing);
        page.ShowPage();
        return;
    }
    for (const Note& n : notes) {
        // Once the body reaches MaxPageLength the remaining notes are left out, and ShowPage ends
        // the page with LeftOutLine.
        if (page.Full()) break;
        std::string out;
        const std::string passage = PassageText(n.passage);
        std::string link;
        AppendLink(link, passage, passage);
        // link is already escaped HTML, so it goes into the heading as it is.
        out += HeadingFragment(page.preferences(), "h2", link);
        out += "<i>";
        AppendVerses(out, n.passage);
        out += "</i><br><br>";
        out += NoteTextHtml(n.text);
        out += "<br><small>[";
        AppendLink(out, "note:" + passage, "edit");
        out += "] [";
        AppendLink(out, "note:delete:" + std::to_string(n.id), "delete");
        out += "]</small><br>";
        if (sync) AppendConflicts(out, n.id, sync->conflicts);
        page.AppendCell(out);
        // Every verse of the passage is recorded in page order, so LastPageVerses covers the notes
        // shown.
        for (VerseIndex v = n.passage.first; v <= n.passage.last; ++v) page.NoteVerse(v);
    }
    CitingStudyNotesPart(page, reference, citing);
    page.ShowPage();
}

}  // namespace quillmere

namespace quillmere {

void SyncPage(Page& page, const SyncStatus& status, std::int64_t nowMs) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", "Sync"));
    if (!status.joined) {
        page.AppendCell("This machine does not synchronise its bookmarks, highlights and notes. Choose a sync folder "
                        "in the settings: a folder that a program you already use keeps the same on your machines.");
        page.RowBreak();
        page.ShowPage();
        return;
    }
    std::string out = "<p>Last synchronised: " + Ago(nowMs, status.lastSync) + ".</p>";
    for (const std::string& notice : status.notices) out += "<p><b>" + EscapeHtmlText(notice) + "</b></p>";
    out += HeadingFragment(page.preferences(), "h2", "Machines");
    out += "<ul>";
    for (const SyncDevice& d : status.devices) {
        // A machine without a name is shown by its id; its id and sequence follow in small type
        // either way.
        out += "<li>" + EscapeHtmlText(d.name.empty() ? d.id : d.name);
        if (d.self) out += " (this machine)";
        out += ": last wrote " + Ago(nowMs, d.lastWrote);
        if (!d.self && !d.news.empty()) out += "; last brought " + EscapeHtmlText(d.news);
        out += " <small>(" + EscapeHtmlText(d.id) + ", " + std::to_string(d.sequence) + ")</small></li>";
    }
    out += "</ul>";
    out += HeadingFragment(page.preferences(), "h2", "Notes with two versions");
    if (status.conflicts.empty()) out += "<p>None.</p>";
    for (const NoteConflict& c : status.conflicts) {
        out += "<p>";
        AppendLink(out, "about:notes", "Note " + std::to_string(c.noteId));
        out += "</p>";
        AppendConflicts(out, c.noteId, {c});
    }
    if (!status.studyConflicts.empty()) {
        out += HeadingFragment(page.preferences(), "h2", "Study notes with two versions");
        // Consecutive conflicts of the same study note are listed once, since shown holds the id
        // last listed.
        std::int64_t shown = 0;
        for (const NoteConflict& c : status.studyConflicts) {
            if (c.noteId == shown) continue;
            shown = c.noteId;
            out += "<p>";
            AppendLink(out, std::string(StudyNotePrefix) + std::to_string(c.noteId), "Study note " + std::to_string(c.noteId));
            out += "</p>";
        }
    }
    page.AppendCell(out);
    page.ShowPage();
}

}  // namespace quillmere
