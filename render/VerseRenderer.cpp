#include "render/VerseRenderer.h"

#include <algorithm>
#include <functional>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "render/BooksPage.h"
#include "render/HeadingLinks.h"
#include "render/Highlighting.h"
#include "render/HtmlText.h"
#include "render/OriginalWords.h"

namespace quillmere {

namespace {

constexpr auto npos = std::string_view::npos;

// Appends text with every "<" and ">" as "&#60;" and "&#62;".
void AppendAngleEntities(std::string& out, std::string_view text) {
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<' && text[i] != '>') continue;
        out.append(text.substr(copied, i - copied));
        out += text[i] == '<' ? "&#60;" : "&#62;";
        copied = i + 1;
    }
    out.append(text.substr(copied));
}

bool HasSquareBracket(std::string_view text) {
    return text.find('[') != npos || text.find(']') != npos;
}

// The words the translators supplied stand in brackets and are shown in
// italics, with or without the brackets. The brackets are few: they are
// looked for, not every byte tested.
void AppendItalicSuppliedWords(std::string& out, std::string_view text, bool showBrackets) {
    std::size_t copied = 0;
    std::size_t open = text.find('[');
    std::size_t close = text.find(']');
    while (open != npos || close != npos) {
        const std::size_t i = std::min(open, close);
        out.append(text.substr(copied, i - copied));
        if (i == open) {
            out += showBrackets ? "[<i>" : "<i>";
            open = text.find('[', i + 1);
        } else {
            out += showBrackets ? "</i>]" : "</i>";
            close = text.find(']', i + 1);
        }
        copied = i + 1;
    }
    out.append(text.substr(copied));
}

// What NeedsHtmlEscaping tells, by a plain loop: it runs on the parts of
// every verse of a page, and they are short.
bool HasHtmlSpecial(std::string_view text) {
    for (char c : text) {
        if (c == '&' || c == '<' || c == '>' || c == '"') return true;
    }
    return false;
}

void AppendEscaped(std::string& out, std::string_view text) {
    if (HasHtmlSpecial(text))
        out += EscapeHtmlText(text);
    else
        out += text;
}

// The two heading links of the verse. A line of a parallel Bible may hold
// anything where a book name or a number should be, so the links are built
// again from escaped parts when one of them holds a character that would
// end the attribute or open a tag.
void AppendHeading(std::string& out, const VerseParts& parts, bool commentary) {
    if (parts.full.find(':') == npos) return;  // no address to link to
    if (!HasHtmlSpecial(parts.book) && !HasHtmlSpecial(parts.linkBook) && !HasHtmlSpecial(parts.chapter) &&
        !HasHtmlSpecial(parts.verse)) {
        AppendVerseHeadingLinks(out, parts.book, parts.linkBook, parts.chapter, parts.verse, commentary);
        return;
    }
    AppendVerseHeadingLinks(out, EscapeHtmlText(parts.book), EscapeHtmlText(parts.linkBook),
                            EscapeHtmlText(parts.chapter), EscapeHtmlText(parts.verse), commentary);
}

// What the link to the verse's cross-references shows.
enum class LinkLabel {
    ChapterAndVerse,  // "c:v"
    VerseNumber,      // "v"
    Numbering,        // "c:v" where a chapter begins (verse "1"), else "v"
};

// "{b} {c}:{v}" as a link's address holds it.
void AppendLinkAddress(std::string& out, const VerseParts& parts) {
    AppendEscaped(out, parts.linkBook);
    out += ' ';
    AppendEscaped(out, parts.chapter);
    out += ':';
    AppendEscaped(out, parts.verse);
}

// <a href="related:{b} {c}:{v}">{label}</a>
void AppendRelatedLink(std::string& out, const VerseParts& parts, LinkLabel label) {
    out += "<a href=\"related:";
    AppendLinkAddress(out, parts);
    out += "\">";
    if (label == LinkLabel::ChapterAndVerse || (label == LinkLabel::Numbering && parts.verse == "1")) {
        AppendEscaped(out, parts.chapter);
        out += ':';
    }
    AppendEscaped(out, parts.verse);
    out += "</a>";
}

// The mark of a verse with a note, a link that opens it:
// <a href="note:{b} {c}:{v}" title="Note">✎</a> and a space (the pencil,
// U+270E).
void AppendNoteMark(std::string& out, const VerseParts& parts) {
    if (parts.linkBook.empty()) return;
    out += "<a href=\"note:";
    AppendLinkAddress(out, parts);
    out += "\" title=\"Note\" style=\"text-decoration:none\">";
    out += NotePencil;
    out += "</a> ";
}

// Scratch texts of the verse text's steps, kept from verse to verse.
struct VerseTextBuffers {
    std::string escaped;
    std::string marked;
};

// The verse text: angle brackets as entities (when it holds a "<" at all:
// the titles of the Psalms stand between "<<" and ">>"), the search terms
// marked, the supplied words in italics. The steps that change nothing
// are left out.
void AppendPlainVerseText(std::string& out, std::string_view text, const SearchQuery& query, const VerseLook& look,
                          bool parallelText) {
    thread_local VerseTextBuffers buffers;
    if (text.find('<') != npos) {
        buffers.escaped.clear();
        AppendAngleEntities(buffers.escaped, text);
        text = buffers.escaped;
    }
    const bool marking = look.marks && query.termCount > 0;
    const bool italics = HasSquareBracket(text) ||
                         (marking && (HasSquareBracket(look.marks->open) || HasSquareBracket(look.marks->close)));
    if (!italics) {
        AppendMarkedSearchTerms(out, query, text, look.marks, parallelText);
        return;
    }
    if (marking) {
        buffers.marked.clear();
        AppendMarkedSearchTerms(buffers.marked, query, text, look.marks, parallelText);
        text = buffers.marked;
    }
    AppendItalicSuppliedWords(out, text, look.brackets);
}

// The verse text, with the original words where they are asked for: the
// words decorated first, the decoration turned into HTML once the other
// steps are done.
void AppendVerseText(std::string& out, const VerseParts& parts, const SearchQuery& query, const VerseLook& look,
                     bool parallelText) {
    const OriginalWordsLook original{look.showNumbers, look.red, look.marks};
    if (parallelText || !NeedsOriginalWords(query, original)) {
        AppendPlainVerseText(out, parts.text, query, look, parallelText);
        return;
    }
    const std::optional<VerseIndex> v = BuiltInVerseOf(parts);
    if (!v) {
        AppendPlainVerseText(out, parts.text, query, look, parallelText);
        return;
    }
    const std::size_t from = out.size();
    AppendPlainVerseText(out, DecorateVerseText(parts.text, *v, query, original), query, look, parallelText);
    ResolveOriginalWords(out, from, original);
}

// What stands before the verse text. The reference-first style shows the
// reference once, before the first verse, then verse numbers; the others
// are quotations with the reference after them, the numbered one with
// verse numbers.
void AppendOpening(std::string& out, const VerseParts& parts, VerseStyle style, int position,
                   std::string_view range, bool commentary) {
    if (style == VerseStyle::ReferenceFirst) {
        if (position == SingleVerse) {
            AppendHeading(out, parts, commentary);
        } else if (position == FirstVerse) {
            out += range;
            out += " - ";
            AppendRelatedLink(out, parts, LinkLabel::ChapterAndVerse);
        } else {
            AppendRelatedLink(out, parts, LinkLabel::Numbering);
        }
        out += ' ';
        return;
    }
    if (position == SingleVerse || position == FirstVerse) out += '"';
    if (style == VerseStyle::NumberedQuotation && position != SingleVerse) {
        AppendRelatedLink(out, parts,
                          position == FirstVerse    ? LinkLabel::ChapterAndVerse
                          : position == MiddleVerse ? LinkLabel::Numbering
                                                    : LinkLabel::VerseNumber);
        out += ' ';
    }
}

// What stands after it: a verse that stands alone shows its heading links
// after a quotation, the last verse of a passage the passage's.
void AppendClosing(std::string& out, const VerseParts& parts, VerseStyle style, int position,
                   std::string_view range, bool commentary) {
    if (style == VerseStyle::ReferenceFirst) {
        if (position != SingleVerse) out += ' ';
        return;
    }
    if (position == SingleVerse) {
        out += "\" (";
        AppendHeading(out, parts, commentary);
        out += ')';
    } else if (position == LastVerse) {
        out += "\" (";
        out += range;
        out += ')';
    } else {
        out += ' ';
    }
}

// True when the text is a view into the string it is about to be appended
// to.
bool PointsInto(const std::string& text, std::string_view piece) {
    if (piece.empty()) return false;
    const std::less_equal<const char*> le;
    return le(text.data(), piece.data()) && le(piece.data(), text.data() + text.size());
}

std::string_view VerseAt(VerseIndex i) {
    return i >= 0 && i < VerseCount ? VerseTable[i] : std::string_view{};
}

// The pieces of a reference text: every item ends with ";".
template <typename Each>
void ForEachItem(std::string_view items, Each each) {
    std::size_t start = 0;
    while (start < items.size()) {
        std::size_t end = items.find(';', start);
        if (end == std::string_view::npos) end = items.size();
        if (end > start) each(items.substr(start, end - start));
        start = end + 1;
    }
}

void NotFoundLine(Page& page, std::string_view displayRef) {
    page.RowBreak();
    page.AppendCell("No verses found for " + std::string(displayRef));
    page.RowBreak();
    page.RowBreak();
}

// The verses of one parsed reference, scanned in its book; true when any
// verse matched.
bool RenderRange(Page& page, ReferenceRange& range, const SearchQuery& query, VerseParts& parts) {
    const VerseStyle style = page.preferences().verseStyle;
    const bool parallel = page.Layout() == PageLayout::Parallel;
    const VerseIndex start = FindStartVerse(range);
    if (start < 0) return false;
    const VerseIndex end = BookVerseRange(range.book).end;
    const std::string heading = RangeHeadingLinks(range, page.preferences().ShowsCommentary());
    for (VerseIndex i = start; i < end && !page.Full(); ++i) {
        if (!range.Match(VerseAt(i), VerseAt(i + 1))) continue;
        range.found = true;
        SplitVerse(VerseAt(i), parts, page.ParallelBookNames());
        page.NoteVerse(i);
        AppendVerseCell(page, parts, style, range.position, heading, query);
        if (parallel) {
            SplitVerse(page.parallelBible().Verse(i), parts, page.ParallelBookNames());
            AppendParallelVerseCell(page, parts, style, range.position, range.displayRef, query);
            page.RowBreak();
        }
        if (range.position == SingleVerse || range.position == LastVerse) break;
    }
    return range.found;
}

}  // namespace

VerseLook VerseLookOf(const Page& page) {
    const Preferences& p = page.preferences();
    VerseLook look;
    look.layout = page.Layout();
    look.brackets = p.brackets;
    look.marks = page.TermMarks();
    look.showNumbers = p.showNumbers;
    look.red = p.wordsOfJesusInRed;
    const VerseMark mark = page.VerseMarkOfNotedVerse();
    if (mark.Any()) {
        look.highlightStyle = page.HighlightStyleOf(mark.colour);
        look.noteMark = mark.note;
    }
    look.commentaryLinks = p.ShowsCommentary();
    return look;
}

void AppendRenderedVerse(std::string& out, const VerseParts& parts, VerseStyle style, int position,
                         std::string_view rangeHeading, const SearchQuery& query, const VerseLook& look,
                         bool parallelText) {
    if (look.layout == PageLayout::Parallel) {
        style = VerseStyle::ReferenceFirst;
        position = SingleVerse;
    }
    const int number = static_cast<int>(style);
    if (number < 0 || number > 2 || position < SingleVerse || position > LastVerse) return;
    const bool highlighted = !look.highlightStyle.empty();
    if (highlighted) {
        out += "<span style=\"";
        out += look.highlightStyle;
        out += "\">";
    }
    if (look.noteMark && !parallelText) AppendNoteMark(out, parts);
    // A verse of the parallel Bible has no commentary of its own.
    const bool commentary = look.commentaryLinks && !parallelText;
    AppendOpening(out, parts, style, position, rangeHeading, commentary);
    AppendVerseText(out, parts, query, look, parallelText);
    AppendClosing(out, parts, style, position, rangeHeading, commentary);
    if (highlighted) out += "</span>";
}

std::string RenderVerse(const VerseParts& parts, VerseStyle style, int position, std::string_view rangeHeading,
                        const SearchQuery& query, const VerseLook& look, bool parallelText) {
    std::string out;
    AppendRenderedVerse(out, parts, style, position, rangeHeading, query, look, parallelText);
    return out;
}

void AppendVerseCell(Page& page, const VerseParts& parts, VerseStyle style, int position,
                     std::string_view rangeHeading, const SearchQuery& query) {
    const VerseLook look = VerseLookOf(page);
    if (look.layout == PageLayout::Parallel || PointsInto(page.PageHtml, rangeHeading)) {
        page.AppendCell(RenderVerse(parts, style, position, rangeHeading, query, look));
        return;
    }
    // A cell of the single-column layout is its fragment as it stands.
    AppendRenderedVerse(page.PageHtml, parts, style, position, rangeHeading, query, look);
}

void AppendParallelVerseCell(Page& page, const VerseParts& parts, VerseStyle style, int position,
                             std::string_view rangeHeading, const SearchQuery& query) {
    page.AppendParallelCell(RenderVerse(parts, style, position, rangeHeading, query, VerseLookOf(page), true));
}

void RenderReferenceList(Page& page, std::string_view reference, ReferenceRange& range, SearchQuery& query,
                         VerseParts& parts) {
    const auto parallelBookNames = page.ParallelBookNames();
    const std::string items = ExpandReferenceList(reference, !parallelBookNames.empty());
    const bool wholeChaptersOfOneBook =
        std::count(items.begin(), items.end(), ';') == 1 && items.find(':') == std::string::npos;

    ForEachItem(items, [&](std::string_view item) {
        if (page.Full()) return;
        PrepareKeywordSearch(query, "", page.preferences(), page.parallelBible());
        if (!range.Parse(item, parallelBookNames)) {
            NotFoundLine(page, item);
            return;
        }
        if (wholeChaptersOfOneBook && BookNumber(range.book) > 0)
            ChapterNavigationLine(page, range.book, range.chapterStart, range.chapterEnd);
        if (RenderRange(page, range, query, parts))
            page.RowBreak();
        else if (!page.Full())
            NotFoundLine(page, range.displayRef);
    });
    page.RowBreak();
}

}  // namespace quillmere
