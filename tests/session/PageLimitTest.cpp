// Every page is built in bounded size: a page that would grow past
// MaxPageLength stops taking verses there and ends with one line saying so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Dispatcher.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "settings/Settings.h"
#include "tests/DispatchSupport.h"

namespace quillmere {
namespace {

using test::LastPageView;
using test::YesHost;

class PageLimit : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(settings); }
    void Run(const std::string& q) { DispatchQuery(q, context); }

    // "Book 1, 1, 1, ..." with the item repeated n times.
    static std::string RepeatedChapter(const std::string& book, int n) {
        std::string q = book + " 1";
        for (int i = 0; i < n; ++i) q += ", 1";
        return q;
    }

    Settings settings;
    LastPageView view;
    Page page{settings.preferences, settings.parallelBible, view};
    YesHost host;
    QueryContext context{page, host};
};

// The line that ends a cut page, in the single-column layout.
std::string EndOfCutPage() { return std::string(LeftOutLine) + "<br>"; }

TEST_F(PageLimit, ListOfThousandsOfWholeChaptersStopsAtTheLimit) {
    // 40,000 times the whole of Luke 1 would be 3.2 million verses.
    Run(RepeatedChapter("Luke", 40000));
    EXPECT_TRUE(page.LastPageCut());
    const std::string& body = page.LastPageHtml;
    EXPECT_GE(body.size(), MaxPageLength);
    EXPECT_LT(body.size(), MaxPageLength + 64 * 1024);
    EXPECT_TRUE(body.ends_with(EndOfCutPage())) << body.substr(body.size() - 200);
    EXPECT_EQ(body.find(LeftOutLine), body.size() - EndOfCutPage().size()) << "the line stands once";
    EXPECT_TRUE(view.page.ends_with(EndOfCutPage()));

    // The verses shown are whole chapters of Luke 1 in order, as far as they go.
    const std::vector<int>& verses = page.LastPageVerses();
    const VerseRange luke1{BookVerseRange("Luke").first, BookVerseRange("Luke").first + 80};
    ASSERT_GT(verses.size(), 80u * 100);
    ASSERT_LT(verses.size(), 3'200'000u / 4);
    for (std::size_t i = 0; i < verses.size(); ++i) {
        ASSERT_EQ(verses[i], luke1.first + static_cast<int>(i % 80)) << i;
    }
}

TEST_F(PageLimit, ListOfVersesThatDoNotExistGivesALineForEach) {
    // Every item finds nothing and writes its "No verses found" line; the
    // verse each names is looked up, not searched for in the whole book.
    constexpr int items = 330'000;
    std::string q = "Ps 999:1";
    for (int i = 1; i < items; ++i) q += ",1";
    Run(q);
    EXPECT_FALSE(page.LastPageCut());
    const std::string& body = page.LastPageHtml;
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = body.find("No verses found for Psalms 999:1<br>", p)) != std::string::npos; ++p) ++lines;
    EXPECT_EQ(lines, static_cast<std::size_t>(items));
    EXPECT_TRUE(page.LastPageVerses().empty());
}

TEST_F(PageLimit, ParallelLayoutEndsWithTheLineInACell) {
    settings.parallelBible = ParallelBible("x.qmpar", std::vector<std::string>(VerseCount, "Genesis 1:1 x"),
                                           std::vector<std::string>(BookCount, ""));
    Run(RepeatedChapter("Ps", 40000));
    EXPECT_TRUE(page.LastPageCut());
    EXPECT_TRUE(page.LastPageHtml.ends_with("<td valign=\"top\">" + std::string(LeftOutLine) + "</td></tr><tr>"))
        << page.LastPageHtml.substr(page.LastPageHtml.size() - 300);
}

TEST_F(PageLimit, CrossReferencePagesAndSearchesStopAtTheLimitToo) {
    // A keyword mark long enough to make every marked verse big.
    const struct {
        const char* query;
        std::size_t markLength;
    } rows[] = {{"god", 20'000}, {"related:Ps 119", 200'000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.query);
        Run(row.query);
        ASSERT_FALSE(page.LastPageCut());
        const std::size_t wholePage = page.LastPageVerses().size();

        const std::string longMark(row.markLength, 'x');
        page.SetKeywordMarks({longMark, BoldKeywordMarks.close});
        Run(row.query);
        page.SetKeywordMarks(BoldKeywordMarks);
        EXPECT_TRUE(page.LastPageCut());
        EXPECT_TRUE(page.LastPageHtml.ends_with(EndOfCutPage()));
        EXPECT_LT(page.LastPageHtml.size(), MaxPageLength + 2 * row.markLength + 64 * 1024);
        EXPECT_GT(page.LastPageVerses().size(), 0u);
        EXPECT_LT(page.LastPageVerses().size(), wholePage);
    }
}

TEST_F(PageLimit, TheLargestRealPagesAreWhole) {
    // Every chapter of every book, as one list.
    std::string everyBook;
    for (int b = 0; b < BookCount; ++b) {
        everyBook += std::string(BookNameTable[b]) + " 1-" + std::to_string(ChapterCountTable[b]) + ";";
    }
    const struct {
        std::string query;
        std::size_t verses;
    } rows[] = {{"the", 24238}, {everyBook, VerseCount}};
    for (const auto& row : rows) {
        Run(row.query);
        EXPECT_FALSE(page.LastPageCut()) << row.query;
        EXPECT_EQ(page.LastPageHtml.find(LeftOutLine), std::string::npos) << row.query;
        EXPECT_EQ(page.LastPageVerses().size(), row.verses) << row.query;
    }
}

TEST_F(PageLimit, ANewPageAfterACutOneIsWholeAgain) {
    Run(RepeatedChapter("Luke", 40000));
    ASSERT_TRUE(page.LastPageCut());
    Run("John 3:16");
    EXPECT_FALSE(page.LastPageCut());
    EXPECT_EQ(page.LastPageHtml.find(LeftOutLine), std::string::npos);
    EXPECT_EQ(page.LastPageVerses().size(), 1u);
}

}  // namespace
}  // namespace quillmere
