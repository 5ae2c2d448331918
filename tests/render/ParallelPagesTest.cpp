// Pages beside a parallel Bible: verse pairs as table rows, single-column
// blocks between them, and the book names of the parallel file shown as
// text only.
#include "RenderFixture.h"
#include "render/BooksPage.h"
#include "render/CrossReferencePage.h"
#include "render/FixedPages.h"

namespace quillmere::test {
namespace {

// The plain cell that holds an English verse.
constexpr std::string_view Cell = "<td valign=\"top\">";
// The cell of a parallel verse takes its direction from its text, and its
// fonts run from the page font to fonts with most scripts.
const std::string ParallelCell =
    "<td valign=\"top\" dir=\"auto\" style=\"font-family:'Georgia','Noto Serif','DejaVu Serif','Times New "
    "Roman',serif\">";
// The fixture's parallel Bible holds the same text for this verse, so both cells of a row show it.
const std::string John3_16 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
    "not perish, but have everlasting life.";

// John is book 43; its parallel name holds a blank and every character that
// could open a tag or end an attribute.
constexpr std::string_view HostileJohn = R"(Ev <Jo> & "Jn")";
constexpr std::string_view EscapedJohn = "Ev &lt;Jo&gt; &amp; &quot;Jn&quot;";

// Names by book index: 42 gives the name the tests below see on John, 65 an empty name that shows
// on Revelation, and every other index its NumberedBookName.
std::string HostileNames(int book) {
    if (book == 42) return std::string(HostileJohn);
    if (book == 65) return "";
    return NumberedBookName(book);
}

// Index of the first verse whose text begins with prefix, or -1 when none does; callers that add a
// trailing space end the verse number with it, so the prefix cannot stop inside a longer number.
VerseIndex IndexOf(std::string_view prefix) {
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        if (VerseTable[i].starts_with(prefix)) return i;
    }
    return -1;
}

// The two links each verse begins with: the shown book name over a chapter link, and chapter:verse
// over a related: link. For example, ("Book43", "John", "3", "16") gives <a href="John
// 3">Book43</a> <a href="related:John 3:16">3:16</a>; parallel cells show the parallel name but
// link the English book.
std::string VerseLinks(std::string_view shownBook, std::string_view linkBook, std::string_view chapter,
                       std::string_view verse) {
    const std::string c(chapter), v(verse), link(linkBook);
    return "<a href=\"" + link + " " + c + "\">" + std::string(shownBook) + "</a> <a href=\"related:" + link + " " +
           c + ":" + v + "\">" + c + ":" + v + "</a>";
}

class ParallelPagesTest : public RenderFixture {
protected:
    // Every test starts from the NumberedQuotation style; the cross-reference test switches to
    // ReferenceFirst.
    ParallelPagesTest() { preferences.verseStyle = VerseStyle::NumberedQuotation; }
};

TEST_F(ParallelPagesTest, AVerseAndItsParallelVerseAreOneRow) {
    LoadParallelBible();
    // One row holds the English cell, then the parallel cell, and closes; the page then ends with
    // two empty rows and an open row.
    EXPECT_EQ(ReferencePage("John 3:16"), std::string(Cell) + VerseLinks("John", "John", "3", "16") + " " + John3_16 +
                                              "</td>" + ParallelCell + VerseLinks("Book43", "John", "3", "16") +
                                              " " + John3_16 + "</td></tr><tr></tr><tr></tr><tr>");
}

TEST_F(ParallelPagesTest, EveryVerseOfAPassageStandsAloneWithItsLinks) {
    LoadParallelBible();
    std::string expected;
    for (const char* verse : {"15", "16", "17"}) {
        // The trailing space stops "John 3:1" matching verses 10 to 19; VerseTextOf gives the
        // verse without its reference.
        const std::string_view text = VerseTextOf(VerseTable[IndexOf("John 3:" + std::string(verse) + " ")]);
        expected += std::string(Cell) + VerseLinks("John", "John", "3", verse) + " " + std::string(text) + "</td>" +
                    ParallelCell + VerseLinks("Book43", "John", "3", verse) + " " + std::string(text) +
                    "</td></tr><tr>";
    }
    // After the three verse rows come the same empty rows that follow a single verse.
    expected += "</tr><tr></tr><tr>";
    // The styles 0 to 2 are cast to VerseStyle; in the parallel layout each of them gives the same
    // page, every verse with its own links.
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        preferences.verseStyle = static_cast<VerseStyle>(style);
        EXPECT_EQ(ReferencePage("Jn 3:15-17"), expected);
    }
}

TEST_F(ParallelPagesTest, ParallelBookNamesAreTextNeverMarkup) {
    LoadParallelBible(HostileNames);
    const std::string mapped = ReferencePage("John 3:16");
    // The name is escaped where it is shown, while its links still point to John.
    EXPECT_NE(mapped.find(ParallelCell + VerseLinks(EscapedJohn, "John", "3", "16") + " " + John3_16 + "</td>"),
              std::string::npos);
    // The raw name, with its tag and quotes, appears nowhere on the page.
    EXPECT_EQ(mapped.find(HostileJohn), std::string::npos);

    // A line whose name is none of the book names links under that name,
    // escaped as well; so do numbers that are no numbers.
    parallelVerses[IndexOf("John 3:16 ")] = R"(Other <b>name" 3:16 text)";
    // Under HostileNames John's parallel name is no longer Book43, so this line links under Book43
    // itself, and its chapter 3"><x> is escaped in the href and in the link text.
    parallelVerses[IndexOf("John 3:17 ")] = R"(Book43 3"><x>:17 text)";
    // The edited lines take effect only once they are used again.
    UseParallelLines();
    const std::string unmapped = ReferencePage("John 3:16-17");
    EXPECT_NE(unmapped.find(ParallelCell +
                            VerseLinks("Other &lt;b&gt;name&quot;", "Other &lt;b&gt;name&quot;", "3", "16") +
                            " text</td>"),
              std::string::npos);
    EXPECT_NE(unmapped.find(ParallelCell + VerseLinks("Book43", "Book43", "3&quot;&gt;&lt;x&gt;", "17") +
                            " text</td>"),
              std::string::npos);
    // No tag written in the lines survives unescaped.
    EXPECT_EQ(unmapped.find("<b>"), std::string::npos);
    EXPECT_EQ(unmapped.find("<x>"), std::string::npos);
}

TEST_F(ParallelPagesTest, VersesTheParallelFileDoesNotReachAreEmptyCells) {
    LoadParallelBible();
    // Clearing every line from OldTestamentVerseCount on leaves John 3:16 with a parallel cell
    // holding only a blank.
    for (VerseIndex i = OldTestamentVerseCount; i < VerseCount; ++i) parallelVerses[i].clear();
    UseParallelLines();
    EXPECT_EQ(ReferencePage("John 3:16"), std::string(Cell) + VerseLinks("John", "John", "3", "16") + " " + John3_16 +
                                              "</td>" + ParallelCell + " </td></tr><tr></tr><tr></tr><tr>");
    // A file of 10 lines ends long before John, and gives the same empty cell.
    parallelVerses.resize(10);
    UseParallelLines();
    EXPECT_TRUE(EndsWith(ReferencePage("John 3:16"), ParallelCell + " </td></tr><tr></tr><tr></tr><tr>"));
}

TEST_F(ParallelPagesTest, ChapterLineStandsOutsideTheTwoColumns) {
    LoadParallelBible();
    const std::string page = ReferencePage("John 3");
    // The chapter line is a single-column block: the open cell, row and table close before it, and
    // a table and row open again after it.
    EXPECT_TRUE(StartsWith(page, "</td></tr></table>Chapters of John: "));
    const std::string_view lineEnd =
        "<a href=\"about:welcome\">Table of Contents</a> <br><br><table cellpadding=15><tr>";
    const std::size_t end = page.find(lineEnd);
    ASSERT_NE(end, std::string::npos);
    EXPECT_TRUE(StartsWith(std::string_view(page).substr(end + lineEnd.size()),
                           std::string(Cell) + VerseLinks("John", "John", "3", "1") + " There was a man"));
    // John 3 has 36 verses and each ends its row with </td></tr><tr>; the block's own closing
    // never matches, since it goes on with </table>.
    EXPECT_EQ(CountOf(page, "</td></tr><tr>"), 36);
    // Writing a block leaves the page in the parallel layout.
    EXPECT_EQ(this->page.Layout(), PageLayout::Parallel);
}

TEST_F(ParallelPagesTest, CrossReferenceEntryIsOneColumnAndItsVersesTwo) {
    LoadParallelBible(HostileNames);
    // The reference comes first in each list item, before the verse text.
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    RenderCrossReferencePage(page, "related:John 3:16", range, query, parts);
    const std::string xref = TakePage();
    const std::string marked =
        " For <b>God</b> so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
        "should not perish, but have everlasting life.";
    // The topics paragraph, the heading and the list are each single-column blocks; the list gives
    // the references, then the English verse, then the parallel verse under the escaped name with
    // dir="auto", both with God marked; verse pairs follow as rows.
    const std::string entry =
        "</td></tr></table><p>Topics: <a href=\"topic:CONDESCENSION OF GOD\">CONDESCENSION OF GOD</a>, "
        "<a href=\"topic:FAITH\">FAITH</a>, <a href=\"topic:GIFTS FROM GOD\">GIFTS FROM GOD</a>, "
        "<a href=\"topic:GOD\">GOD</a>, <a href=\"topic:IMMORTALITY\">IMMORTALITY</a>, "
        "<a href=\"topic:JESUS, THE CHRIST\">JESUS, THE CHRIST</a>, <a href=\"topic:LIFE\">LIFE</a>, "
        "<a href=\"topic:RIGHTEOUS\">RIGHTEOUS</a>, <a href=\"topic:SALVATION\">SALVATION</a>, "
        "<a href=\"topic:WICKED (PEOPLE)\">WICKED (PEOPLE)</a></p><table cellpadding=15><tr>"
        "</td></tr></table><span style='color:#FF9900;'><h2>God</h2></span><table cellpadding=15><tr>"
        "</td></tr></table><ul><li>God: lu 2:14;ro 5:8;2co 5:19-21;tit 3:4;1jo 4:9-10,19</li><li>" +
        VerseLinks("John", "John", "3", "16") + marked + "</li><li dir=\"auto\">" + VerseLinks(EscapedJohn, "John", "3", "16") +
        marked + "</li></ul><br><br><table cellpadding=15><tr>" + std::string(Cell) +
        VerseLinks("Luke", "Luke", "2", "14") + " Glory to God in the highest, and on earth peace, good will toward "
        "men.</td>" + ParallelCell + VerseLinks("Book42", "Luke", "2", "14") +
        " Glory to God in the highest, and on earth peace, good will toward men.</td></tr><tr>";
    // On failure only the part of the page that should equal entry is printed.
    EXPECT_TRUE(StartsWith(xref, entry)) << xref.substr(0, entry.size());
    // Three lists, each shaped like the first: a reference line, the English verse, then the
    // parallel verse.
    EXPECT_EQ(CountOf(xref, "<ul><li>"), 3);
    EXPECT_EQ(CountOf(xref, "</li><li>"), 3);
    EXPECT_EQ(CountOf(xref, "</li><li dir=\"auto\">"), 3);
    EXPECT_EQ(this->page.Layout(), PageLayout::Parallel);
}

TEST_F(ParallelPagesTest, FixedPagesAreWrittenInTheSingleLayout) {
    // The help page's keys, in their sections and in the list of all keys.
    const std::vector<HelpKey> keys = {{"Ctrl+D", "Bookmark", HelpTopic::Personal},
                                       {"Alt+Left", "Back", HelpTopic::General}};
    // Written with no parallel Bible first, to get the single-layout text of each page.
    WelcomePage(page);
    const std::string singleWelcome = TakePage();
    HelpPage(page, keys);
    const std::string singleHelp = TakePage();
    // The parallel version drops this opening <br> (substr(4) removes its four characters) and
    // puts </tr><tr> before the block's closing instead.
    ASSERT_TRUE(StartsWith(singleWelcome, "<br>"));

    LoadParallelBible();
    WelcomePage(page);
    EXPECT_EQ(TakePage(), "</tr><tr></td></tr></table>" + singleWelcome.substr(4) + "<table cellpadding=15><tr>");
    EXPECT_EQ(this->page.Layout(), PageLayout::Parallel);
    HelpPage(page, keys);
    // The help page is the single page whole, wrapped as one block between the closing and a new
    // table and row.
    EXPECT_EQ(TakePage(), "</td></tr></table>" + singleHelp + "<table cellpadding=15><tr>");
    EXPECT_EQ(this->page.Layout(), PageLayout::Parallel);
}

TEST_F(ParallelPagesTest, BooksPageHasAColumnOfParallelNames) {
    LoadParallelBible(HostileNames);
    // The book list is written twice, each copy in a cell of one row: English names, then parallel
    // names under the same headings.
    BooksPage(page);
    const std::string books = TakePage();
    const std::string hs = "<span style='color:#FF9900;'>";
    const std::string column = "<h1>" + hs + "Books of the Bible</span></h1>" + hs + "<h2>Old Testament</h2></span>" +
                               R"(<ul><li>Law: <a href="Genesis 1">)";
    EXPECT_TRUE(StartsWith(books, "</table><table cellpadding=15><tr>" + std::string(Cell) + column + "Genesis</a> "));
    EXPECT_NE(books.find("</li></ul></td>" + ParallelCell + column + "Book1</a> "), std::string::npos);
    EXPECT_NE(books.find(hs + "<h2>New Testament</h2></span><ul><li>Gospels: "), std::string::npos);
    // The parallel column's links point to the English book and show the escaped parallel name.
    EXPECT_NE(books.find(R"(<a href="John 1">)" + std::string(EscapedJohn) + "</a> "), std::string::npos);
    EXPECT_EQ(books.find(HostileJohn), std::string::npos);
    // A book without a parallel name shows an empty link.
    EXPECT_TRUE(EndsWith(books, R"(<li>Revelation: <a href="Revelation 1"></a> </li></ul></td></tr></tr><tr></tr><tr>)"));
    // One link per book in each column, Revelation's empty link included.
    EXPECT_EQ(CountOf(books, "<a href="), 2 * BookCount);
    EXPECT_EQ(this->page.Layout(), PageLayout::Parallel);
}

}  // namespace
}  // namespace quillmere::test
