/*
 * Builds the "where" page of a search, which shows where its verses fall as a bar chart and as
 * tables. RenderWherePage turns the hits into WhereCounts through CountWhere. It then draws one of
 * two views. BookView gives one bar per book, with the testaments drawn apart. ChapterView gives
 * one bar per chapter of the book the search is restricted to. Both views fill a vector of Bar
 * records and pass them to Chart, which writes inline SVG, and then write HTML tables whose links
 * repeat the bars' targets.
 */
#include "render/WherePage.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "refs/BookNames.h"
#include "render/HtmlText.h"
#include "render/Page.h"
#include "render/ThemeColours.h"

namespace quillmere {

namespace {

// Books with a 0-based index below this are Old Testament. It also places the gap between
// testaments and the New Testament legend.
constexpr int OldTestamentBooks = 39;
// The chart's drawing area, in the SVG's own units; the SVG scales to the
// page's width.
constexpr int ChartWidth = 960;
// Vertical space for the bars: a bar for the largest count is this tall, and every other bar is
// scaled to it.
constexpr int BarArea = 160;
constexpr int Top = 24;
constexpr int Left = 8;

// Parses the leading digits of the verse's chapter field and stops at the first non-digit, so "12"
// gives 12. An empty or non-numeric field gives 0, which CountWhere then ignores as out of range.
int ChapterOf(VerseIndex v) {
    const VerseAddress address = SplitVerseString(VerseTable[v]);
    int chapter = 0;
    for (const char c : address.chapter) {
        if (c < '0' || c > '9') break;
        chapter = chapter * 10 + (c - '0');
    }
    return chapter;
}

// BookFirstVerseTable is searched as an ascending table of first verses. upper_bound finds the
// first book that starts after v, and the book before it holds v. For v equal to the first verse
// of book 0, upper_bound lands on index 1, and 1 - 1 = 0.
int BookOf(VerseIndex v) {
    const auto* end = BookFirstVerseTable + BookCount + 1;
    return static_cast<int>(std::upper_bound(BookFirstVerseTable, end, v) - BookFirstVerseTable) - 1;
}

// One form for exactly 1 and the other for everything else, zero included: "1 verse", "0 verses".
std::string Plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Verses(int n) { return Plural(n, "verse", "verses"); }

// Only the target is escaped here; text goes in as written, so callers must pass text that is
// already HTML.
void AppendLink(std::string& out, std::string_view target, std::string_view text) {
    out += "<a href=\"";
    out += EscapeHtmlText(target);
    out += "\">";
    out += text;
    out += "</a>";
}

// One bar of the chart: a link with a tool tip, or a short mark on the
// base line where the count is 0 (nothing to link to).
struct Bar {
    std::string label;   // shown under the bar
    std::string tip;     // "Genesis: 12 verses"
    std::string target;  // the query the bar opens
    int count = 0;
    bool newTestament = false;
};

// The chart: bars scaled to the largest count, a gap between the
// testaments when both are drawn, the labels turned upright below.
std::string Chart(const std::vector<Bar>& bars, std::string_view title, PageTheme theme, bool splitTestaments) {
    // Starts at 1 so the scaling division below never divides by zero, even when every count is 0.
    int largest = 1;
    for (const Bar& b : bars) largest = std::max(largest, b.count);
    const int gap = splitTestaments ? 16 : 0;
    const int n = static_cast<int>(bars.size());
    // Width per bar slot after the margins and the testament gap. For 66 books split: (960 - 16 -
    // 16) / 66 ≈ 14.06.
    const double step = static_cast<double>(ChartWidth - 2 * Left - gap) / std::max(n, 1);
    // Three quarters of the slot is bar and the rest is space between bars, with a floor of 1
    // unit.
    const double barWidth = std::max(1.0, step * 0.75);
    const int labelHeight = 44;
    // The extra 22 units make room for the legend row that is drawn only when testaments are
    // split. With it the chart is 24 + 160 + 44 + 22 = 250 high.
    const int height = Top + BarArea + labelHeight + (splitTestaments ? 22 : 0);
    const int base = Top + BarArea;
    const std::string ot = ThemeColourOf(ThemeRole::ChartOldTestament, theme).ToHtml();
    const std::string nt = ThemeColourOf(ThemeRole::ChartNewTestament, theme).ToHtml();
    // Labels shrink on narrow slots and are dropped at 0. The 14.06 slots of the book view get
    // size 10; a 150-chapter book gives (960 - 16) / 150 ≈ 6.3, so no labels are drawn.
    const int fontSize = step >= 11 ? 10 : step >= 7 ? 7 : 0;

    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-labelledby=\"qm-where-title\" viewBox=\"0 0 ";
    svg += std::to_string(ChartWidth) + " " + std::to_string(height) + "\" width=\"" + std::to_string(ChartWidth) +
           "\" height=\"" + std::to_string(height);
    svg += "\" style=\"max-width:100%;height:auto;display:block;\" fill=\"currentColor\" font-size=\"10\">";
    svg += "<title id=\"qm-where-title\">";
    svg += EscapeHtmlText(title);
    svg += "</title>";
    svg += "<line x1=\"" + std::to_string(Left) + "\" y1=\"" + std::to_string(base) + "\" x2=\"" +
           std::to_string(ChartWidth - Left) + "\" y2=\"" + std::to_string(base) +
           "\" stroke=\"currentColor\" stroke-width=\"1\"/>";
    svg += "<text x=\"" + std::to_string(Left) + "\" y=\"14\">" + Verses(largest) + " at most</text>";
    char number[64];
    for (int i = 0; i < n; ++i) {
        const Bar& b = bars[i];
        // New Testament bars shift right by the gap, so the testaments stand apart.
        const double x = Left + i * step + (splitTestaments && b.newTestament ? gap : 0);
        // Integer scaling against the largest count, with a floor of 2 so a small nonzero count
        // stays visible. With largest 100, count 1 gives 160 / 100 = 1, which is raised to 2.
        const int h = b.count == 0 ? 0 : std::max(2, b.count * BarArea / largest);
        const std::string fill = b.newTestament ? nt : ot;
        // Only bars with verses become links. An empty bar is wrapped in a group so it still
        // carries its tip.
        if (b.count > 0) {
            svg += "<a href=\"" + EscapeHtmlText(b.target) + "\" aria-label=\"" + EscapeHtmlText(b.tip) + "\">";
            svg += "<title>" + EscapeHtmlText(b.tip) + "</title>";
        } else {
            svg += "<g><title>" + EscapeHtmlText(b.tip) + "</title>";
        }
        // Coordinates are printed with one decimal so fractional slot positions keep their
        // spacing.
        std::snprintf(number, sizeof number, "%.1f", x);
        // The whole column takes the pointer, so a short bar is easy to hit.
        svg += "<rect x=\"" + std::string(number) + "\" y=\"" + std::to_string(Top) + "\" width=\"";
        std::snprintf(number, sizeof number, "%.1f", step);
        svg += std::string(number) + "\" height=\"" + std::to_string(BarArea) + "\" fill=\"transparent\"/>";
        std::snprintf(number, sizeof number, "%.1f", x);
        if (h > 0) {
            svg += "<rect x=\"" + std::string(number) + "\" y=\"" + std::to_string(base - h) + "\" width=\"";
            std::snprintf(number, sizeof number, "%.1f", barWidth);
            svg += std::string(number) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + fill + "\"/>";
        }
        // Closes whichever wrapper was opened above, chosen by the same count test.
        svg += b.count > 0 ? "</a>" : "</g>";
        if (fontSize > 0) {
            // The label is moved to the bar's centre and then rotated 90 degrees so it reads
            // downward under the base line. The fontSize / 3 offset centres the rotated glyphs on
            // the bar.
            std::snprintf(number, sizeof number, "%.1f", x + barWidth / 2 + fontSize / 3.0);
            svg += "<text transform=\"translate(" + std::string(number) + "," + std::to_string(base + 4) +
                   ") rotate(90)\" font-size=\"" + std::to_string(fontSize) + "\" aria-hidden=\"true\">" +
                   EscapeHtmlText(b.label) + "</text>";
        }
    }
    if (splitTestaments) {
        const int y = base + labelHeight + 14;
        svg += "<rect x=\"" + std::to_string(Left) + "\" y=\"" + std::to_string(y - 9) +
               "\" width=\"10\" height=\"10\" fill=\"" + ot + "\"/><text x=\"" + std::to_string(Left + 14) +
               "\" y=\"" + std::to_string(y) + "\">Old Testament</text>";
        // Matches the x of the first New Testament bar: index 39 times step plus the gap. For step
        // 14.06 that is 8 + 548 + 16 = 572.
        const int ntX = Left + static_cast<int>(OldTestamentBooks * step) + gap;
        svg += "<rect x=\"" + std::to_string(ntX) + "\" y=\"" + std::to_string(y - 9) +
               "\" width=\"10\" height=\"10\" fill=\"" + nt + "\"/><text x=\"" + std::to_string(ntX + 14) +
               "\" y=\"" + std::to_string(y) + "\">New Testament</text>";
    }
    svg += "</svg>";
    return svg;
}

// Keeps the first four non-space characters as the bar label: "1 Kings" gives "1Kin" and "Song of
// Solomon" gives "Song".
std::string ShortName(std::string_view book) {
    std::string s;
    for (const char c : book) {
        if (c != ' ') s += c;
        if (s.size() == 4) break;
    }
    return s;
}

// Adds a restriction term after the search, so "love joy" and "book:John" give "love joy
// book:John".
std::string WithRestriction(std::string_view searchText, std::string_view restriction) {
    std::string q(searchText);
    q += ' ';
    q += restriction;
    return q;
}

// Draws every book as a bar, including books with no hits. The table lists only books with hits.
void BookView(std::string& out, std::string_view searchText, const WhereCounts& counts, PageTheme theme) {
    std::vector<Bar> bars;
    for (int b = 0; b < BookCount; ++b) {
        const std::string name(BookNameTable[b]);
        bars.push_back({ShortName(name), name + ": " + Verses(counts.books[b]),
                        WithRestriction(searchText, "book:" + name), counts.books[b], b >= OldTestamentBooks});
    }
    const std::string title = "Where the verses of \"" + std::string(searchText) + "\" stand: " +
                              Verses(counts.total) + ", " + std::to_string(counts.oldTestament) +
                              " in the Old Testament, " + std::to_string(counts.newTestament) + " in the New";
    out += Chart(bars, title, theme, true);

    out += "<table class=\"qm-where\" cellpadding=\"3\"><caption>Verses by book</caption><tr><th scope=\"col\" align=\"left\">Book</th>"
           "<th scope=\"col\" align=\"left\">Verses</th><th scope=\"col\" align=\"left\">Chapters</th></tr>";
    for (int b = 0; b < BookCount; ++b) {
        if (counts.books[b] == 0) continue;
        const std::string name(BookNameTable[b]);
        out += "<tr><th scope=\"row\" align=\"left\">";
        AppendLink(out, WithRestriction(searchText, "book:" + name), EscapeHtmlText(name));
        out += "</th><td align=\"right\">" + std::to_string(counts.books[b]) + "</td><td>";
        // The where: prefix makes this link open the where page restricted to the book, which then
        // shows the chapter view.
        AppendLink(out, std::string(WherePrefix) + WithRestriction(searchText, "book:" + name), "by chapter");
        out += "</td></tr>";
    }
    out += "</table><table class=\"qm-where\" cellpadding=\"3\"><caption>Verses by testament</caption>"
           "<tr><th scope=\"col\" align=\"left\">Testament</th><th scope=\"col\" align=\"left\">Verses</th></tr>"
           "<tr><th scope=\"row\" align=\"left\">Old Testament</th><td align=\"right\">" + std::to_string(counts.oldTestament) +
           "</td></tr><tr><th scope=\"row\" align=\"left\">New Testament</th><td align=\"right\">" + std::to_string(counts.newTestament) +
           "</td></tr><tr><th scope=\"row\" align=\"left\">Both</th><td align=\"right\">" + std::to_string(counts.total) + "</td></tr></table>";
}

// Expects counts.book to be a valid book, which RenderWherePage ensures by calling this only when
// counts.book >= 0.
void ChapterView(std::string& out, std::string_view searchText, const SearchQuery& query, const WhereCounts& counts,
                 PageTheme theme) {
    const std::string book(BookNameTable[counts.book]);
    std::vector<Bar> bars;
    // Every bar in this view takes its book's testament colour.
    const bool newTestament = counts.book >= OldTestamentBooks;
    for (std::size_t c = 0; c < counts.chapters.size(); ++c) {
        const std::string chapter = std::to_string(c + 1);
        // A search restricted to one chapter already: its bar opens it.
        const std::string target =
            query.chapter.empty() ? WithRestriction(searchText, "chapter:" + chapter) : std::string(searchText);
        bars.push_back({chapter, book + " " + chapter + ": " + Verses(counts.chapters[c]), target, counts.chapters[c],
                        newTestament});
    }
    const std::string title = "Where the verses of \"" + std::string(searchText) + "\" stand in " + book + ": " +
                              Verses(counts.total) + " in " +
                              Plural(static_cast<int>(counts.chapters.size()), "chapter", "chapters");
    out += Chart(bars, title, theme, false);
    out += "<table class=\"qm-where\" cellpadding=\"3\"><caption>Verses by chapter of " + EscapeHtmlText(book) +
           "</caption><tr><th scope=\"col\" align=\"left\">Chapter</th><th scope=\"col\" align=\"left\">Verses</th></tr>";
    for (std::size_t c = 0; c < counts.chapters.size(); ++c) {
        if (counts.chapters[c] == 0) continue;
        out += "<tr><th scope=\"row\" align=\"left\">";
        // Reuses the bar's target, so the table row and the bar open the same query.
        AppendLink(out, bars[c].target, book + " " + std::to_string(c + 1));
        out += "</th><td align=\"right\">" + std::to_string(counts.chapters[c]) + "</td></tr>";
    }
    out += "<tr><th scope=\"row\" align=\"left\">" + EscapeHtmlText(book) + "</th><td align=\"right\">" + std::to_string(counts.total) +
           "</td></tr></table>";
}

}  // namespace

// The link targets "where:" followed by the search text, the form RenderWherePage is reached by.
std::string WhereLinkLine(std::string_view searchText) {
    std::string line = "<div class=\"qm-where-link\">";
    AppendLink(line, std::string(WherePrefix) + std::string(searchText), WhereLinkText);
    line += "</div>";
    return line;
}

int RestrictedBook(const SearchQuery& query) {
    if (query.book.empty()) return -1;
    const int number = BookNumber(query.book);
    // BookNumber's result is read as 1-based, so it is shifted to 0-based. Zero or negative means
    // no known book.
    return number > 0 ? number - 1 : -1;
}

WhereCounts CountWhere(std::span<const VerseIndex> hits, int restrictedBook) {
    WhereCounts counts;
    // A book index outside 0..BookCount-1 is stored as -1, and chapters then stays empty.
    counts.book = restrictedBook >= 0 && restrictedBook < BookCount ? restrictedBook : -1;
    if (counts.book >= 0) counts.chapters.assign(static_cast<std::size_t>(ChapterCountTable[counts.book]), 0);
    // One flag per verse, so a verse delivered twice adds to the counts only once.
    std::vector<bool> seen(VerseCount, false);
    for (const VerseIndex v : hits) {
        // Skips indexes outside the verse table before they are used as indexes.
        if (v < 0 || v >= VerseCount || seen[v]) continue;
        seen[v] = true;
        const int book = BookOf(v);
        ++counts.books[book];
        ++counts.total;
        // Increments whichever testament counter the ternary selects.
        ++(book < OldTestamentBooks ? counts.oldTestament : counts.newTestament);
        if (book == counts.book) {
            const int chapter = ChapterOf(v);
            // Drops chapter numbers that ChapterOf could not read (0) or that lie beyond the
            // book's chapter count.
            if (chapter >= 1 && chapter <= static_cast<int>(counts.chapters.size())) ++counts.chapters[chapter - 1];
        }
    }
    return counts;
}

void RenderWherePage(Page& page, std::string_view searchText, const SearchQuery& query,
                     std::span<const VerseIndex> hits) {
    // The object lives to the end of the function, covering every cell appended below, the early
    // return included.
    const SingleColumnPart single(page);
    // A query that finds nothing gets a hint with an example link instead of a chart.
    if (!query.FindsAnything()) {
        page.AppendCell("Type a search after where:, such as <a href=\"where:love joy\">where:love joy</a>.");
        page.RowBreak();
        return;
    }
    const WhereCounts counts = CountWhere(hits, RestrictedBook(query));
    const PageTheme theme = ThemeOf(page.preferences().backgroundColour);
    std::string out;
    out.reserve(24 * 1024);
    out += "<p>";
    AppendLink(out, searchText, "The " + Verses(counts.total));
    // The sentence names the view that follows: by chapter when a book restriction is in force,
    // otherwise by book.
    out += counts.book >= 0 ? " by chapter of " + EscapeHtmlText(BookNameTable[counts.book]) + "." : " by book.";
    out += "</p>";
    if (counts.book >= 0) {
        ChapterView(out, searchText, query, counts, theme);
    } else {
        BookView(out, searchText, counts, theme);
    }
    // The whole page body is appended as one cell.
    page.AppendCell(out);
    page.RowBreak();
}

}  // namespace quillmere
