/*
 * Writes the heading links of result pages as HTML anchors: a link to the book's chapter, a
 * related: link to the verse or reference, and, when asked, a commentary: link labelled
 * CommentaryLinkLabel. AppendVerseHeadingLinks appends these to the caller's string from loose
 * parts. RangeHeadingLinks returns a new string built from a parsed ReferenceRange.
 */
#include "render/HeadingLinks.h"

namespace quillmere {

namespace {

// "<a href="PREFIXBook c:v">" of a verse.
void AppendVerseLinkOpening(std::string& out, std::string_view prefix, std::string_view linkBook,
                            std::string_view chapter, std::string_view verse) {
    out += "<a href=\"";
    out += prefix;
    out += linkBook;
    out += ' ';
    out += chapter;
    out += ':';
    out += verse;
    out += "\">";
}

}  // namespace

void AppendVerseHeadingLinks(std::string& out, std::string_view book, std::string_view linkBook,
                             std::string_view chapter, std::string_view verse, bool commentary) {
    // Appended piece by piece: this runs for every verse of a page.
    out += "<a href=\"";
    // The first href is linkBook and chapter alone, so it opens the whole chapter, while book, not
    // linkBook, is the visible text.
    out += linkBook;
    out += ' ';
    out += chapter;
    out += "\">";
    out += book;
    out += "</a> ";
    // With linkBook "John", chapter "3" and verse "16", the second href is related:John 3:16 and
    // its text is 3:16.
    AppendVerseLinkOpening(out, "related:", linkBook, chapter, verse);
    out += chapter;
    out += ':';
    out += verse;
    out += "</a>";
    // Without commentary the heading ends after the second link, with no trailing space.
    if (!commentary) return;
    out += ' ';
    AppendVerseLinkOpening(out, "commentary:", linkBook, chapter, verse);
    out += CommentaryLinkLabel;
    out += "</a>";
}

std::string RangeHeadingLinks(const ReferenceRange& r, bool commentary) {
    // An item parses when it holds a space (between book and numbers).
    const std::size_t lastSpace = r.sourceText.rfind(' ');
    // A source text with no space gives an empty heading, which marks an item that did not parse.
    if (lastSpace == std::string::npos) return {};
    // The tail runs from the last space to the end, space included, so "John 3:16-18" gives "
    // 3:16-18", the verses as typed.
    const std::string_view tail = std::string_view(r.sourceText).substr(lastSpace);
    std::string chapterLink = r.chapterStart;
    // Chapters 3 to 4 link to "3-4"; an empty end, or one equal to the start, links to "3" alone.
    if (!r.chapterEnd.empty() && r.chapterEnd != r.chapterStart) {
        chapterLink += '-';
        chapterLink += r.chapterEnd;
    }
    std::string heading = "<a href=\"" + r.book + ' ' + chapterLink + "\">" + r.book +
                          "</a> <a href=\"related:" + r.displayRef + "\">";
    heading += tail;
    heading += "</a>";
    if (commentary) heading += " <a href=\"commentary:" + r.displayRef + "\">" + std::string(CommentaryLinkLabel) + "</a>";
    return heading;
}

}  // namespace quillmere
