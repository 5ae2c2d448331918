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

void AppendLink(std::string& out, std::string_view target, std::string_view text) {
    out += "<a href=\"";
    out += EscapeHtmlText(target);
    out += "\">";
    out += EscapeHtmlText(text);
    out += "</a>";
}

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

}  // namespace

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
            if (i + 1 >= text.size() || text[i + 1] != '\n') out += "<br>";
        } else {
            out += EscapeHtmlText(std::string_view(&text[i], 1));
        }
        ++i;
    }
    return out;
}

void BookmarksPage(Page& page, const std::vector<Bookmark>& bookmarks) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", "Bookmarks"));
    if (bookmarks.empty()) {
        page.AppendCell("No bookmarks yet. Ctrl+D or the bookmark button keeps the passage shown or the verses "
                        "selected.");
        page.RowBreak();
        page.ShowPage();
        return;
    }
    std::vector<const Bookmark*> sorted;
    for (const Bookmark& b : bookmarks) sorted.push_back(&b);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Bookmark* a, const Bookmark* b) { return a->folder < b->folder; });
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
               const std::vector<StudyNote>& citing, std::string_view reference) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(title)));
    if (notes.empty()) {
        page.AppendCell(EscapeHtmlText(empty));
        page.RowBreak();
        CitingStudyNotesPart(page, reference, citing);
        page.ShowPage();
        return;
    }
    for (const Note& n : notes) {
        if (page.Full()) break;
        std::string out;
        const std::string passage = PassageText(n.passage);
        std::string link;
        AppendLink(link, passage, passage);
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
        page.AppendCell(out);
        for (VerseIndex v = n.passage.first; v <= n.passage.last; ++v) page.NoteVerse(v);
    }
    CitingStudyNotesPart(page, reference, citing);
    page.ShowPage();
}

}  // namespace quillmere
