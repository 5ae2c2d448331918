#include "render/VerseRenderer.h"

#include <algorithm>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "render/BooksPage.h"
#include "render/Highlighting.h"
#include "render/HtmlText.h"

namespace quillmere {

namespace {

// Verse text shows "<" and ">" as entities when it holds a "<" at all (the
// titles of the Psalms stand between "<<" and ">>").
std::string EscapeVerseText(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '<')
            out += "&#60;";
        else if (c == '>')
            out += "&#62;";
        else
            out += c;
    }
    return out;
}

// The words the translators supplied stand in brackets and are shown in
// italics, with or without the brackets.
std::string ItalicSuppliedWords(std::string_view text, bool showBrackets) {
    if (text.find_first_of("[]") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 32);
    for (char c : text) {
        if (c == '[') {
            if (showBrackets) out += '[';
            out += "<i>";
        } else if (c == ']') {
            out += "</i>";
            if (showBrackets) out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::string Escaped(std::string_view text) {
    return NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

// The two heading links of the verse. A line of a parallel Bible may hold
// anything where a book name or a number should be, so the links are built
// again from escaped parts when one of them holds a character that would
// end the attribute or open a tag; storage keeps such a rebuilt heading.
std::string_view SafeHeading(const VerseParts& parts, std::string& storage) {
    if (parts.heading.empty()) return parts.heading;
    if (!NeedsHtmlEscaping(parts.book) && !NeedsHtmlEscaping(parts.linkBook) &&
        !NeedsHtmlEscaping(parts.chapter) && !NeedsHtmlEscaping(parts.verse))
        return parts.heading;
    const std::string book = EscapeHtmlText(parts.book);
    const std::string link = EscapeHtmlText(parts.linkBook);
    const std::string chapter = EscapeHtmlText(parts.chapter);
    const std::string verse = EscapeHtmlText(parts.verse);
    storage = "<a href=\"" + link + " " + chapter + "\">" + book + "</a> <a href=\"related:" + link + " " + chapter +
              ":" + verse + "\">" + chapter + ":" + verse + "</a>";
    return storage;
}

// The pieces joined, in one allocation.
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string out;
    out.reserve(size);
    for (std::string_view piece : pieces) out += piece;
    return out;
}

// <a href="related:{b} {c}:{v}">{label}</a>
std::string RelatedLink(const VerseParts& parts, std::string_view label) {
    std::string out = "<a href=\"related:";
    out += Escaped(parts.linkBook);
    out += ' ';
    out += Escaped(parts.chapter);
    out += ':';
    out += Escaped(parts.verse);
    out += "\">";
    out += label;
    out += "</a>";
    return out;
}

std::string ChapterAndVerse(const VerseParts& parts) {
    return Escaped(parts.chapter) + ":" + Escaped(parts.verse);
}

// "c:v" where a chapter begins (verse "1"), the verse number elsewhere.
std::string VerseLabel(const VerseParts& parts) {
    return parts.verse == "1" ? ChapterAndVerse(parts) : Escaped(parts.verse);
}

std::string VerseText(const VerseParts& parts, const SearchQuery& query, const GuiSettings& settings) {
    std::string text = EscapeVerseText(parts.text);
    if (settings.highlighting) text = MarkSearchTerms(query, text, settings);
    return ItalicSuppliedWords(text, settings.brackets);
}

// Style 0: the reference once, before the first verse, then verse numbers.
std::string StyleReference(const VerseParts& parts, int position, std::string_view range, const std::string& text) {
    switch (position) {
        case SingleVerse: {
            std::string storage;
            return Join({SafeHeading(parts, storage), " ", text});
        }
        case FirstVerse:
            return std::string(range) + " - " + RelatedLink(parts, ChapterAndVerse(parts)) + " " + text + " ";
        case MiddleVerse:
        case LastVerse: return RelatedLink(parts, VerseLabel(parts)) + " " + text + " ";
        default: return {};
    }
}

// Styles 1 and 2 show a verse that stands alone the same way.
std::string QuotedVerse(const VerseParts& parts, const std::string& text) {
    std::string storage;
    return Join({"\"", text, "\" (", SafeHeading(parts, storage), ")"});
}

// Style 1: a quotation without verse numbers, the reference after it.
std::string StyleQuotation(const VerseParts& parts, int position, std::string_view range, const std::string& text) {
    switch (position) {
        case SingleVerse: return QuotedVerse(parts, text);
        case FirstVerse: return "\"" + text + " ";
        case MiddleVerse: return text + " ";
        case LastVerse: return text + "\" (" + std::string(range) + ")";
        default: return {};
    }
}

// Style 2: a quotation with verse numbers, the reference after it.
std::string StyleNumberedQuotation(const VerseParts& parts, int position, std::string_view range,
                                   const std::string& text) {
    switch (position) {
        case SingleVerse: return QuotedVerse(parts, text);
        case FirstVerse: return "\"" + RelatedLink(parts, ChapterAndVerse(parts)) + " " + text + " ";
        case MiddleVerse: return RelatedLink(parts, VerseLabel(parts)) + " " + text + " ";
        case LastVerse:
            return RelatedLink(parts, Escaped(parts.verse)) + " " + text + "\" (" + std::string(range) + ")";
        default: return {};
    }
}

std::string_view VerseAt(VerseIndex i) {
    return i >= 0 && i < VerseCount ? VerseTable[i] : std::string_view{};
}

std::string_view ParallelVerseAt(const GuiSettings& settings, VerseIndex i) {
    const auto& verses = settings.ParallelVerses;
    return i >= 0 && static_cast<std::size_t>(i) < verses.size() ? std::string_view(verses[i]) : std::string_view{};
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
    GuiSettings& settings = page.settings();
    const VerseRange verses = BookVerseRange(range.book);
    for (VerseIndex i = verses.first; i < verses.end; ++i) {
        if (!range.Match(VerseAt(i), VerseAt(i + 1))) continue;
        range.found = true;
        SplitVerse(VerseAt(i), parts, ShownParallelBookNames(settings));
        page.AppendCell(RenderVerse(parts, settings.formattype, range.position, range.heading, query, settings));
        page.NoteVerse(i);
        if (settings.ParallelMode) {
            SplitVerse(ParallelVerseAt(settings, i), parts, ShownParallelBookNames(settings));
            page.AppendCell(
                RenderVerse(parts, settings.formattype, range.position, range.displayRef, query, settings));
            page.RowBreak();
        }
        if (range.position == SingleVerse || range.position == LastVerse) break;
    }
    return range.found;
}

}  // namespace

std::string RenderVerse(const VerseParts& parts, int style, int position, std::string_view rangeHeading,
                        const SearchQuery& query, const GuiSettings& settings) {
    if (settings.ParallelMode) {
        style = 0;
        position = SingleVerse;
    }
    if (style < 0 || style > 2 || position < SingleVerse || position > LastVerse) return {};
    const std::string text = VerseText(parts, query, settings);
    switch (style) {
        case 0: return StyleReference(parts, position, rangeHeading, text);
        case 1: return StyleQuotation(parts, position, rangeHeading, text);
        default: return StyleNumberedQuotation(parts, position, rangeHeading, text);
    }
}

void RenderReferenceList(Page& page, std::string_view reference, ReferenceRange& range, SearchQuery& query,
                         VerseParts& parts) {
    const std::string items = ExpandReferenceList(reference);
    const bool wholeChaptersOfOneBook =
        std::count(items.begin(), items.end(), ';') == 1 && items.find(':') == std::string::npos;

    ForEachItem(items, [&](std::string_view item) {
        PrepareKeywordSearch(query, "", page.settings());
        if (!range.Parse(item)) {
            NotFoundLine(page, item);
            return;
        }
        if (wholeChaptersOfOneBook && BookNumber(range.book) > 0)
            ChapterNavigationLine(page, range.book, range.chapterStart, range.chapterEnd);
        if (RenderRange(page, range, query, parts))
            page.RowBreak();
        else
            NotFoundLine(page, range.displayRef);
    });
    page.RowBreak();
}

}  // namespace quillmere
