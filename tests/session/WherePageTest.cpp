// The page of where a search's verses stand, against the search's own page.
#include "render/WherePage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/DispatchSupport.h"
#include "refs/BookNames.h"
#include "render/ThemeColours.h"

namespace quillmere::test {
namespace {

class WherePageTest : public ::testing::Test {
protected:
    // The verses of a page run through the dispatcher.
    std::vector<int> PageVerses(const std::string& query) {
        DispatchQuery(query, context);
        return page.LastPageVerses();
    }
    std::string Page(const std::string& query) {
        DispatchQuery(query, context);
        return view.page;
    }

    Preferences preferences = DefaultPreferences();
    ParallelBible none;
    LastPageView view;
    YesHost host;
    quillmere::Page page{preferences, none, view};
    QueryContext context{page, host};
};

int BookIndexOf(int verse) {
    int b = 0;
    while (b + 1 < BookCount && BookFirstVerseTable[b + 1] <= verse) ++b;
    return b;
}

int ChapterOf(int verse) { return std::stoi(std::string(SplitVerseString(VerseTable[verse]).chapter)); }

// Each row of the tables holds what the search's own page shows: the same
// verses, book by book or chapter by chapter, and the same total.
TEST_F(WherePageTest, CountsAreTheSearchPagesOwn) {
    struct Case {
        std::string search;
        int book;  // the chapter view's book (0-based), or -1
    } cases[] = {
        {"love", -1},
        {"\"in the beginning\"", -1},
        {"scope:nt faith", -1},
        {"believe saved -devil", -1},
        {"love book:john", 42},
        {"eternal life book:jn chapter:3", 42},
        {"xyzzy", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        const std::vector<int> verses = PageVerses(c.search);
        const std::string where = Page("where:" + c.search);
        std::map<std::string, int> expected;  // row label: count
        for (const int v : verses) {
            const int b = BookIndexOf(v);
            if (c.book < 0) {
                ++expected[std::string(BookNameTable[b])];
            } else {
                ASSERT_EQ(b, c.book);
                ++expected[std::string(BookNameTable[b]) + " " + std::to_string(ChapterOf(v))];
            }
        }
        for (const auto& [label, count] : expected) {
            EXPECT_NE(where.find(">" + label + "</a></th><td align=\"right\">" + std::to_string(count) + "</td>"),
                      std::string::npos)
                << label;
        }
        // No other rows.
        std::size_t rows = 0;
        for (std::size_t p = where.find("</a></th><td"); p != std::string::npos; p = where.find("</a></th><td", p + 1))
            ++rows;
        EXPECT_EQ(rows, expected.size());
        const std::string total = std::to_string(verses.size()) + (verses.size() == 1 ? " verse" : " verses");
        const std::size_t title = where.find("<title id=\"qm-where-title\">");
        EXPECT_NE(title, std::string::npos);
        EXPECT_LT(where.find(": " + total, title), where.find("</title>", title)) << total;
        EXPECT_NE(where.find(">The " + total + "</a>"), std::string::npos);

        const WhereCounts counts = CountWhere(std::vector<VerseIndex>(verses.begin(), verses.end()), c.book);
        EXPECT_EQ(counts.total, static_cast<int>(verses.size()));
        EXPECT_EQ(counts.oldTestament + counts.newTestament, counts.total);
    }
}

TEST_F(WherePageTest, BarsLinkToTheBooksHitsWithTheirCountAsToolTip) {
    const std::string where = Page("where:love joy");
    // A bar for every book; those with verses link to them.
    EXPECT_NE(where.find("<a href=\"love joy book:Psalms\" aria-label=\"Psalms: 1 verse\"><title>Psalms: 1 verse</title>"),
              std::string::npos);
    EXPECT_NE(where.find("<g><title>Genesis: 0 verses</title>"), std::string::npos);
    int bars = 0;
    for (std::size_t p = where.find(" verse"); p != std::string::npos; p = where.find("</title>", p + 1)) ++bars;
    EXPECT_GE(bars, BookCount);
    // The chart has a name, the testaments their own colours, the tables
    // their captions; the chapter view is reached from the table.
    EXPECT_NE(where.find("role=\"img\" aria-labelledby=\"qm-where-title\""), std::string::npos);
    EXPECT_NE(where.find(ThemeColourOf(ThemeRole::ChartOldTestament, PageTheme::Light).ToHtml()), std::string::npos);
    EXPECT_NE(where.find(ThemeColourOf(ThemeRole::ChartNewTestament, PageTheme::Light).ToHtml()), std::string::npos);
    EXPECT_NE(where.find("<caption>Verses by book</caption>"), std::string::npos);
    EXPECT_NE(where.find("<caption>Verses by testament</caption>"), std::string::npos);
    EXPECT_NE(where.find("<a href=\"where:love joy book:Psalms\">by chapter</a>"), std::string::npos);
    // The chapter view: a bar per chapter, linking to the chapter's hits.
    const std::string psalms = Page("where:love book:psalms");
    EXPECT_NE(psalms.find("<a href=\"love book:psalms chapter:119\" aria-label=\"Psalms 119: "), std::string::npos);
    EXPECT_NE(psalms.find("<title>Psalms 150: 0 verses</title>"), std::string::npos);
    EXPECT_EQ(psalms.find("Psalms 151"), std::string::npos);
}

TEST_F(WherePageTest, ADarkPageTakesTheDarkBars) {
    preferences.backgroundColour = DarkPage.background;
    preferences.textColour = DarkPage.text;
    const std::string where = Page("where:love");
    EXPECT_NE(where.find(ThemeColourOf(ThemeRole::ChartOldTestament, PageTheme::Dark).ToHtml()), std::string::npos);
    EXPECT_EQ(where.find(ThemeColourOf(ThemeRole::ChartOldTestament, PageTheme::Light).ToHtml()), std::string::npos);
}

// The link stands right under the heading of every search page, and on no
// other page.
TEST_F(WherePageTest, SearchPagesLinkToWhereTheirVersesStand) {
    const std::string heading = "<span style='color:#FF9900;'><h1>love joy</h1></span>";
    EXPECT_NE(Page("love joy").find(heading + "<div class=\"qm-where-link\"><a href=\"where:love joy\">" +
                                    std::string(WhereLinkText) + "</a></div>\""),
              std::string::npos);
    EXPECT_NE(Page("xyzzy").find("<a href=\"where:xyzzy\">"), std::string::npos);
    EXPECT_NE(Page("\"in the beginning\"").find("<a href=\"where:&quot;in the beginning&quot;\">"),
              std::string::npos);
    for (const char* other : {"John 3:16", "related:jn 3:16", "about:welcome", "about:help", "where:love", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Page(other).find(WhereLinkText), std::string::npos);
    }
}

TEST_F(WherePageTest, AnEmptyOrOddSearchGivesAPageWithAMessage) {
    for (const char* q : {"where:", "where:   ", "where:-", "where:\"", "where:book:", "where:<b>", "where:where:love",
                          "where:book:john", "where:love book:nosuchbook", "where:love chapter:999"}) {
        SCOPED_TRACE(q);
        EXPECT_NE(Page(q).find("</h1>"), std::string::npos);
    }
    // Nothing to search for: the page says what to type.
    EXPECT_NE(Page("where:book:john").find("Type a search after where:"), std::string::npos);
    EXPECT_NE(Page("where:-love").find("Type a search after where:"), std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
