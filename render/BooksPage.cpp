/*
 * Builds the table of contents and the chapter navigation line as HTML added to a Page. BooksPage
 * picks the single or parallel layout, and both lead to GroupList. GroupList walks BookGroupTable
 * in order and turns each group's span of books into links to chapter 1, with each link's text
 * coming from a DisplayName callback. The parallel layout puts two such columns in a table of its
 * own, the second named from the page's parallel book names. ChapterNavigationLine reads the
 * book's chapter count from ChapterCountTable and bolds the chapters being read.
 */
#include "render/BooksPage.h"

#include <climits>
#include <functional>
#include <span>
#include <string>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "render/HtmlText.h"

namespace quillmere {

namespace {

// The name a book is shown under, by its 0-based position.
using DisplayName = std::function<std::string(int)>;

// Indexes BookNameTable directly, so book must be a valid 0-based position; GroupList only passes
// positions below a group's end.
std::string BuiltInName(int book) {
    return std::string(BookNameTable[book]);
}

// The book links of one testament, group by group:
// "<ul><li>Law: <a href="Genesis 1">Genesis</a> ...</li>...</ul>".
std::string GroupList(bool newTestament, const DisplayName& display) {
    std::string out = "<ul>";
    // begin holds the previous group's end and is carried across all groups. Each group covers the
    // 0-based positions from begin up to, but not including, the 1-based BookNumber of its last
    // book. With Deuteronomy as book 5, Law covers positions 0 to 4, Genesis to Deuteronomy.
    int begin = 0;
    for (const BookGroup& group : BookGroupTable) {
        const int end = BookNumber(group.lastBook);
        if (group.newTestament == newTestament) {
            out += "<li>";
            out += group.label;
            out += ": ";
            // The href always uses the built-in name, whichever column this is; only the text
            // shown comes from display.
            for (int book = begin; book < end; ++book) {
                out += "<a href=\"";
                out += BookNameTable[book];
                out += " 1\">";
                out += display(book);
                out += "</a> ";
            }
            out += "</li>";
        }
        // begin moves on even for groups skipped for being of the other testament, so the New
        // Testament list starts after Malachi.
        begin = end;
    }
    out += "</ul>";
    return out;
}

// One column of the parallel books page, appended to its table.
void AppendBooksColumn(std::string& table, const Preferences& preferences, const DisplayName& display) {
    table += "<h1><span " + std::string(HeadingStyle(preferences)) + ">Books of the Bible</span></h1>";
    table += HeadingFragment(preferences, "h2", "Old Testament");
    table += GroupList(false, display);
    table += HeadingFragment(preferences, "h2", "New Testament");
    table += GroupList(true, display);
}

void SingleBooksPage(Page& page) {
    const std::string hs(HeadingStyle(page.preferences()));
    page.AppendCell("<h1><span " + hs + ">Books of the Bible</span></h1><span " + hs +
                    "><h2>Old Testament</span></h2>" + GroupList(false, BuiltInName) + "<span " + hs +
                    "><h2>New Testament</span></h2>" + GroupList(true, BuiltInName));
    page.RowBreak();
    page.RowBreak();
}

// The two columns stand in a table of their own, written whole into the
// page's row.
void ParallelBooksPage(Page& page) {
    const Preferences& preferences = page.preferences();
    const std::span<const std::string> names = page.ParallelBookNames();
    // A name from the parallel file is text, never markup.
    const DisplayName parallelName = [names](int book) {
        // A book past the end of the parallel names gets empty link text instead of an index
        // beyond the span.
        return static_cast<std::size_t>(book) < names.size() ? EscapeHtmlText(names[book]) : std::string();
    };

    // The leading "</table>" closes the page's current table before the two-column table opens.
    // The whole table then goes straight into PageHtml rather than through AppendCell.
    std::string table = "</table><table cellpadding=15><tr><td valign=\"top\">";
    AppendBooksColumn(table, preferences, BuiltInName);
    table += "</td>" + ParallelCellOpen(preferences);
    AppendBooksColumn(table, preferences, parallelName);
    table += "</td></tr>";
    page.PageHtml += table;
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
        // Clamping at each digit keeps the long long from overflowing on long digit strings, so
        // "-99999999999" gives -INT_MAX. Text without digits gives 0.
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
    if (page.Layout() == PageLayout::Parallel)
        ParallelBooksPage(page);
    else
        SingleBooksPage(page);
}

void ChapterNavigationLine(Page& page, std::string_view book, std::string_view firstChapter,
                           std::string_view lastChapter) {
    const int number = BookNumber(book);
    // A book number outside 1..BookCount gives a count of 0, so only the label and the
    // table-of-contents link are written.
    const int count = number >= 1 && number <= BookCount ? ChapterCountTable[number - 1] : 0;
    const int first = LeadingNumber(firstChapter);
    // An empty lastChapter bolds firstChapter alone: "3" with "" bolds 3, and "3" with "5" bolds 3
    // to 5. A first above last, or text read as 0, bolds nothing.
    const int last = lastChapter.empty() ? first : LeadingNumber(lastChapter);

    const SingleColumnPart single(page);
    page.AppendCell("Chapters of " + std::string(book) + ": ");
    for (int chapter = 1; chapter <= count; ++chapter)
        AppendChapterLink(page, book, chapter, chapter >= first && chapter <= last);
    page.AppendCell("<a href=\"about:welcome\">Table of Contents</a> ");
    page.RowBreak();
    page.RowBreak();
}

}  // namespace quillmere
