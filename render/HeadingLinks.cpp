#include "render/HeadingLinks.h"

namespace quillmere {

void AppendVerseHeadingLinks(std::string& out, std::string_view book, std::string_view linkBook,
                             std::string_view chapter, std::string_view verse, bool commentary) {
    // Appended piece by piece: this runs for every verse of a page.
    out += "<a href=\"";
    out += linkBook;
    out += ' ';
    out += chapter;
    out += "\">";
    out += book;
    out += "</a> <a href=\"related:";
    out += linkBook;
    out += ' ';
    out += chapter;
    out += ':';
    out += verse;
    out += "\">";
    out += chapter;
    out += ':';
    out += verse;
    out += "</a>";
    if (!commentary) return;
    out += " <a href=\"commentary:";
    out += linkBook;
    out += ' ';
    out += chapter;
    out += ':';
    out += verse;
    out += "\">";
    out += CommentaryLinkLabel;
    out += "</a>";
}

std::string RangeHeadingLinks(const ReferenceRange& r, bool commentary) {
    // An item parses when it holds a space (between book and numbers).
    const std::size_t lastSpace = r.sourceText.rfind(' ');
    if (lastSpace == std::string::npos) return {};
    const std::string_view tail = std::string_view(r.sourceText).substr(lastSpace);
    std::string chapterLink = r.chapterStart;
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
