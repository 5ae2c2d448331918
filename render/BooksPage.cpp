#include "render/BooksPage.h"

#include <climits>
#include <functional>
#include <string>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "render/HtmlText.h"

namespace quillmere {

namespace {

// The name a book is shown under, by its 0-based position.
using DisplayName = std::function<std::string(int)>;

std::string BuiltInName(int book) {
    return std::string(BookNameTable[book]);
}

// The book links of one testament, group by group:
// "<ul><li>Law: <a href="Genesis 1">Genesis</a> ...</li>...</ul>".
std::string GroupList(bool newTestament, const DisplayName& display) {
    std::string out = "<ul>";
    int begin = 0;
    for (const BookGroup& group : BookGroupTable) {
        const int end = BookNumber(group.lastBook);
        if (group.newTestament == newTestament) {
            out += "<li>";
            out += group.label;
            out += ": ";
            for (int book = begin; book < end; ++book) {
                out += "<a href=\"";
                out += BookNameTable[book];
                out += " 1\">";
                out += display(book);
                out += "</a> ";
            }
            out += "</li>";
        }
        begin = end;
    }
    out += "</ul>";
    return out;
}

// One column of the parallel books page.
void AppendBooksColumn(Page& page, const DisplayName& display) {
    const std::string& hs = page.settings().HeadingStyle;
    page.AppendCell("<h1><span " + hs + ">Books of the Bible</span></h1>");
    page.AppendCell(HeadingFragment(page.settings(), "h2", "Old Testament"));
    page.AppendCell(GroupList(false, display));
    page.AppendCell(HeadingFragment(page.settings(), "h2", "New Testament"));
    page.AppendCell(GroupList(true, display));
}

void SingleBooksPage(Page& page) {
    const std::string& hs = page.settings().HeadingStyle;
    page.AppendCell("<h1><span " + hs + ">Books of the Bible</span></h1><span " + hs +
                    "><h2>Old Testament</span></h2>" + GroupList(false, BuiltInName) + "<span " + hs +
                    "><h2>New Testament</span></h2>" + GroupList(true, BuiltInName));
    page.RowBreak();
    page.RowBreak();
}

void ParallelBooksPage(Page& page) {
    GuiSettings& settings = page.settings();
    const std::vector<std::string>& names = settings.ParallelBookNames;
    // A name from the parallel file is text, never markup.
    const DisplayName parallelName = [&names](int book) {
        return static_cast<std::size_t>(book) < names.size() ? EscapeHtmlText(names[book]) : std::string();
    };

    settings.ParallelMode = false;
    page.AppendCell("</table><table cellpadding=15><tr><td valign=\"top\">");
    AppendBooksColumn(page, BuiltInName);
    page.AppendCell("</td>" + ParallelCellOpen(settings));
    AppendBooksColumn(page, parallelName);
    page.AppendCell("</td></tr>");
    settings.ParallelMode = true;
    page.RowBreak();
    page.RowBreak();
}

// The number at the start of the text, read as atoi reads it (blanks, a
// sign, digits), without overflowing.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) value = INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

void AppendChapterLink(Page& page, std::string_view book, int chapter, bool reading) {
    const std::string number = std::to_string(chapter);
    page.AppendCell("<a href=\"");
    page.AppendCell(book);
    page.AppendCell(" ");
    page.AppendCell(number);
    page.AppendCell(reading ? "\"><b>" : "\">");
    page.AppendCell(number);
    page.AppendCell(reading ? "</b></a> " : "</a> ");
}

}  // namespace

void BooksPage(Page& page) {
    if (page.settings().ParallelMode)
        ParallelBooksPage(page);
    else
        SingleBooksPage(page);
}

void ChapterNavigationLine(Page& page, std::string_view book, std::string_view firstChapter,
                           std::string_view lastChapter) {
    const int number = BookNumber(book);
    const int count = number >= 1 && number <= BookCount ? ChapterCountTable[number - 1] : 0;
    const int first = LeadingNumber(firstChapter);
    const int last = lastChapter.empty() ? first : LeadingNumber(lastChapter);

    const SingleLayoutScope single(page.settings());
    if (single.wasParallel()) page.AppendCell(PageTableClose);
    page.AppendCell("Chapters of " + std::string(book) + ": ");
    for (int chapter = 1; chapter <= count; ++chapter)
        AppendChapterLink(page, book, chapter, chapter >= first && chapter <= last);
    page.AppendCell("<a href=\"about:welcome\">Table of Contents</a> ");
    page.RowBreak();
    page.RowBreak();
    if (single.wasParallel()) page.AppendCell(PageTableOpen);
}

}  // namespace quillmere
