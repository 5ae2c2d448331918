#include "render/HeadingLinks.h"

#include <initializer_list>

namespace quillmere {

void AppendVerseHeadingLinks(std::string& out, std::string_view book, std::string_view linkBook,
                             std::string_view chapter, std::string_view verse) {
    using namespace std::string_view_literals;
    for (const std::string_view piece : {"<a href=\""sv, linkBook, " "sv, chapter, "\">"sv, book,
                                         "</a> <a href=\"related:"sv, linkBook, " "sv, chapter, ":"sv, verse,
                                         "\">"sv, chapter, ":"sv, verse, "</a>"sv}) {
        out += piece;
    }
}

std::string VerseHeadingLinks(const VerseParts& parts) {
    std::string heading;
    if (parts.full.find(':') == std::string::npos) return heading;
    AppendVerseHeadingLinks(heading, parts.book, parts.linkBook, parts.chapter, parts.verse);
    return heading;
}

std::string RangeHeadingLinks(const ReferenceRange& r) {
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
    return heading;
}

}  // namespace quillmere
