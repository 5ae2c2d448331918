/*
 * Renders the commentary page: the chosen commentary's entries and the verses it has nothing at,
 * in verse order. ItemsInOrder merges the entries and the missing verses into PageItems sorted by
 * first verse, with introductions first. For each item, RenderCommentaryPage writes a heading,
 * then the verses through RenderReferenceList unless the item is an introduction. It then writes
 * the entry through EntryHtml, or a note that there is none, pointing to the nearest earlier entry
 * that EntryBefore finds. Verse addresses all come from splitting VerseTable strings.
 */
#include "render/CommentaryPage.h"

#include <algorithm>

#include "data/VerseStore.h"
#include "render/HtmlText.h"
#include "render/VerseRenderer.h"

namespace quillmere {

namespace {

// What stands in the page in verse order: an entry, or a run of verses the
// commentary has nothing at.
struct PageItem {
    VerseIndex first = 0;
    VerseIndex last = 0;
    // Points into the CommentaryText given to ItemsInOrder, so the items must not outlive it.
    const CommentaryEntry* entry = nullptr;  // none: the verses lack an entry
};

std::vector<PageItem> ItemsInOrder(const CommentaryText& text) {
    std::vector<PageItem> items;
    for (const CommentaryEntry& e : text.entries) items.push_back({e.first, e.last, &e});
    for (VerseIndex v : text.missing) {
        // A gap item grows only while each missing verse follows the last one and the item before
        // is also a gap. Missing verses 5, 6, 7 and 9 give items 5-7 and 9; an entry item is never
        // extended.
        if (!items.empty() && !items.back().entry && items.back().last == v - 1) {
            items.back().last = v;
            continue;
        }
        items.push_back({v, v, nullptr});
    }
    // Introductions (book before chapter) come before the verse's entry.
    std::stable_sort(items.begin(), items.end(), [](const PageItem& a, const PageItem& b) {
        if (a.first != b.first) return a.first < b.first;
        const int ia = a.entry ? a.entry->introduction : 0;
        const int ib = b.entry ? b.entry->introduction : 0;
        return ia > ib;
    });
    return items;
}

std::string Heading(const PageItem& item) {
    const VerseAddress a = SplitVerseString(VerseTable[item.first]);
    if (item.entry && item.entry->introduction == 2) return "Introduction to " + std::string(a.book);
    if (item.entry && item.entry->introduction == 1)
        return "Introduction to " + std::string(a.book) + ' ' + std::string(a.chapter);
    return VerseSpanText(item.first, item.last);
}

void AppendEscapedTo(std::string& out, std::string_view text) {
    // Escapes only when NeedsHtmlEscaping says so; otherwise the text is appended as it is.
    out += NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

bool SameChapter(VerseIndex a, VerseIndex b) {
    const VerseAddress x = SplitVerseString(VerseTable[a]);
    const VerseAddress y = SplitVerseString(VerseTable[b]);
    return x.book == y.book && x.chapter == y.chapter;
}

// The nearest verse entry before the verse in its chapter: among the
// page's own entries (shown above it), else among the earlier ones.
const CommentaryEntry* EntryBefore(VerseIndex v, const CommentaryText& text,
                                   const std::vector<CommentaryEntry>& earlier, bool& onPage) {
    const CommentaryEntry* best = nullptr;
    for (const auto* list : {&text.entries, &earlier}) {
        for (const CommentaryEntry& e : *list) {
            // Only verse entries ending before v in its chapter count, and the latest end wins. On
            // a tie the page's own entries win, because they are searched first and only a
            // strictly later end replaces best. onPage records which list the winner came from.
            if (e.introduction != 0 || e.last >= v || !SameChapter(e.last, v)) continue;
            if (!best || e.last > best->last) {
                best = &e;
                onPage = list == &text.entries;
            }
        }
    }
    return best;
}

}  // namespace

std::string VerseSpanText(VerseIndex first, VerseIndex last) {
    const VerseAddress a = SplitVerseString(VerseTable[first]);
    std::string text = std::string(a.book) + ' ' + std::string(a.chapter) + ':' + std::string(a.verse);
    // A last at or before first gives a single verse, "Book c:v".
    if (last <= first) return text;
    const VerseAddress b = SplitVerseString(VerseTable[last]);
    text += '-';
    if (b.chapter != a.chapter) text += std::string(b.chapter) + ':';
    text += b.verse;
    return text;
}

std::string EntryHtml(const std::vector<EntryPiece>& pieces) {
    std::string out;
    // bold and italic count the open tags. A close without an open is dropped, and any tags still
    // open are closed at the end, italics first.
    int bold = 0;
    int italic = 0;
    for (const EntryPiece& p : pieces) {
        switch (p.kind) {
            case EntryPiece::Kind::Text:
                AppendEscapedTo(out, p.text);
                break;
            case EntryPiece::Kind::Break:
                out += "<br>";
                break;
            case EntryPiece::Kind::Paragraph:
                out += "<br><br>";
                break;
            case EntryPiece::Kind::BoldOpen:
                out += "<b>";
                ++bold;
                break;
            case EntryPiece::Kind::BoldClose:
                if (bold > 0) out += "</b>", --bold;
                break;
            case EntryPiece::Kind::ItalicOpen:
                out += "<i>";
                ++italic;
                break;
            case EntryPiece::Kind::ItalicClose:
                if (italic > 0) out += "</i>", --italic;
                break;
            case EntryPiece::Kind::Reference:
                out += "<a href=\"";
                // The target is escaped because it sits inside a double-quoted attribute.
                AppendEscapedTo(out, p.target);
                out += "\">";
                AppendEscapedTo(out, p.text);
                out += "</a>";
                break;
        }
    }
    while (italic-- > 0) out += "</i>";
    while (bold-- > 0) out += "</b>";
    return out;
}

void RenderCommentaryPage(Page& page, const CommentaryPageData& data, ReferenceRange& range, SearchQuery& query,
                          VerseParts& parts) {
    // When no commentary is chosen, that message wins over any error of the data.
    if (!data.text.error.empty() || data.name.empty()) {
        const std::string message = data.name.empty() ? std::string("No commentary is chosen.") : data.text.error;
        page.AppendCell(EscapeHtmlText(message) +
                        R"( Commentaries are installed and chosen on the <a href="about:library">library page</a>.)");
        page.RowBreak();
        page.RowBreak();
        return;
    }
    {
        const SingleColumnPart single(page);
        std::string line = "<i>";
        AppendEscapedTo(line, data.description.empty() ? data.name : data.description);
        line += "</i> (";
        AppendEscapedTo(line, data.name);
        line += R"(): other commentaries on the <a href="about:library">library page</a>)";
        page.AppendCell(line);
        page.RowBreak();
    }
    const std::vector<PageItem> items = ItemsInOrder(data.text);
    if (items.empty()) {
        page.AppendCell("No verses found");
        page.RowBreak();
        return;
    }
    for (const PageItem& item : items) {
        // Fullness is checked before each item, so once the page is full the remaining items are
        // left off.
        if (page.Full()) break;
        const std::string heading = Heading(item);
        page.AppendBlock(HeadingFragment(page.preferences(), "h2", EscapeHtmlText(heading)));
        // Introductions show only their heading and entry, with no verses.
        if (!item.entry || item.entry->introduction == 0)
            RenderReferenceList(page, VerseSpanText(item.first, item.last), range, query, parts);
        const SingleColumnPart single(page);
        if (item.entry) {
            page.AppendCell(EntryHtml(item.entry->pieces));
        } else {
            std::string line = "<i>";
            AppendEscapedTo(line, data.name);
            line += " has no entry for " + heading;
            bool onPage = false;
            // Without an earlier entry, the note simply ends. An entry already shown above is only
            // named. An entry from earlier, not on the page, is named and its text follows the
            // note.
            const CommentaryEntry* before = EntryBefore(item.first, data.text, data.earlier, onPage);
            if (!before) {
                page.AppendCell(line + ".</i>");
            } else if (onPage) {
                page.AppendCell(line + "; the entry at " + VerseSpanText(before->first, before->last) +
                                " above may speak of these verses too.</i>");
            } else {
                page.AppendCell(line + "; the entry before it in the chapter, at " +
                                VerseSpanText(before->first, before->last) + ", may speak of these verses too:</i>");
                page.RowBreak();
                page.RowBreak();
                page.AppendCell(EntryHtml(before->pieces));
            }
        }
        page.RowBreak();
        page.RowBreak();
    }
}

}  // namespace quillmere
