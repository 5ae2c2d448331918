/*
 * Builds the HTML of the journal pages into a Page: the dated list of study notes, a single note
 * with its conflict versions, and the list of notes citing a passage. Small helpers make escaped
 * links and list items. Each page function wraps its output in a SingleColumnPart, so it stays in
 * one column even on a parallel page. JournalPage and StudyNotePage end with ShowPage, while
 * CitingStudyNotesPart only appends to a page its caller shows.
 */
#include "render/JournalPages.h"

#include "personal/LocalDates.h"
#include "render/HtmlText.h"
#include "render/Markdown.h"

namespace quillmere {

namespace {

// Both the target and the visible text are escaped, so callers pass raw strings, never HTML.
std::string Link(std::string_view target, std::string_view text) {
    return "<a href=\"" + EscapeHtmlText(target) + "\">" + EscapeHtmlText(text) + "</a>";
}

// An empty title shows as "(no title)" both in lists and as the page heading.
std::string TitleOf(const StudyNote& n) { return n.title.empty() ? std::string("(no title)") : n.title; }

std::string NoteLink(const StudyNote& n) { return Link(std::string(StudyNotePrefix) + std::to_string(n.id), TitleOf(n)); }

// Items keep the order of the vector given, and each starts with the local date of the last
// change.
std::string ListOf(const std::vector<StudyNote>& notes) {
    std::string out = "<ul>";
    for (const StudyNote& n : notes)
        out += "<li>" + EscapeHtmlText(DateForReader(LocalDateOf(n.modified))) + " " + NoteLink(n) + "</li>";
    return out + "</ul>";
}

}  // namespace

void JournalPage(Page& page, std::string_view title, const std::vector<StudyNote>& notes, std::string_view empty) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(title)));
    if (notes.empty())
        page.AppendCell(EscapeHtmlText(empty));
    else
        page.AppendCell(ListOf(notes));
    page.RowBreak();
    page.AppendCell("[" + Link(NewStudyNoteQuery, "new study note") + "]");
    page.RowBreak();
    page.ShowPage();
}

void StudyNotePage(Page& page, const StudyNote& note, bool kept, const std::vector<NoteConflict>& conflicts) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(TitleOf(note))));
    // A preview stops after the text: it has no dates, no edit or delete links and no conflicts.
    if (!kept) {
        page.AppendCell("<small>Preview (not saved yet)</small>");
        page.RowBreak();
        page.AppendCell(MarkdownHtml(note.text));
        page.RowBreak();
        page.ShowPage();
        return;
    }
    std::string dates = "<small>Written " + EscapeHtmlText(DateForReader(LocalDateOf(note.created)));
    // Dates compare as local days, so a note changed on the day it was written shows only
    // "Written".
    if (LocalDateOf(note.modified) != LocalDateOf(note.created))
        dates += ", changed " + EscapeHtmlText(DateForReader(LocalDateOf(note.modified)));
    page.AppendCell(dates + "</small>");
    page.RowBreak();
    page.AppendCell(MarkdownHtml(note.text));
    page.RowBreak();
    const std::string id = std::to_string(note.id);
    page.AppendCell("<small>[" + Link(std::string(StudyNoteEditPrefix) + id, "edit") + "] [" +
                    Link(std::string(StudyNoteDeletePrefix) + id, "delete") + "] [" + Link("about:journal", "journal") +
                    "]</small>");
    page.RowBreak();
    // n counts only the conflicts of this note. For note 7 with conflicts for notes 7, 3 and 7,
    // the links carry "7:0" and "7:1", the Nth-version numbering the take and drop prefixes
    // expect.
    int n = 0;
    for (const NoteConflict& c : conflicts) {
        if (c.noteId != note.id) continue;
        const std::string version = id + ":" + std::to_string(n++);
        std::string out = "<blockquote><small>Another version";
        if (!c.device.empty()) out += " from " + EscapeHtmlText(c.device);
        out += ", written at the same time:</small>" + MarkdownHtml(c.text) + "<small>[" +
               Link(std::string(StudyConflictTakePrefix) + version, "take it") + "] [" +
               Link(std::string(StudyConflictDropPrefix) + version, "drop it") + "]</small></blockquote>";
        page.AppendCell(out);
        page.RowBreak();
    }
    page.ShowPage();
}

void CitingStudyNotesPart(Page& page, std::string_view reference, const std::vector<StudyNote>& notes) {
    // With no citing notes nothing is appended, not even the heading.
    if (notes.empty()) return;
    const SingleColumnPart single(page);
    page.AppendCell(HeadingFragment(page.preferences(), "h2", EscapeHtmlText("Study notes citing " + std::string(reference))) +
                    ListOf(notes));
    page.RowBreak();
}

}  // namespace quillmere
