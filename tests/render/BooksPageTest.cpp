// The table of contents and the line of chapter links.
#include "render/BooksPage.h"

#include "RenderFixture.h"
#include "refs/BookNames.h"

namespace quillmere::test {
namespace {

// Adds nothing to RenderFixture, which supplies page, TakePage and the string helpers used below.
class BooksPageTest : public RenderFixture {};

// Each group's end is BookNumber of its last book, and the next group starts there. So the groups
// must tile 0 to BookCount with no gap or overlap, and each must hold at least one book.
TEST_F(BooksPageTest, GroupsCoverEveryBookOnceInOrder) {
    int begin = 0;
    int acts = -1;
    int revelation = -1;
    for (const BookGroup& group : BookGroupTable) {
        const int end = BookNumber(group.lastBook);
        ASSERT_GT(end, begin) << group.label;
        // The first 39 books are the Old Testament. A group is marked New Testament exactly when
        // it starts at book 39 or later.
        EXPECT_EQ(group.newTestament, begin >= 39) << group.label;
        // Acts and Revelation must each be a group of exactly one book. With the span arithmetic
        // above, a one-book group has end - begin equal to 1.
        if (group.label == "Acts") acts = end - begin;
        if (group.label == "Revelation") revelation = end - begin;
        begin = end;
    }
    EXPECT_EQ(begin, BookCount);
    EXPECT_EQ(acts, 1);
    EXPECT_EQ(revelation, 1);
}

// Headings are wrapped in the orange span. Each group is one <li> headed by its label, and each
// book links to its chapter 1, with a space after every link.
TEST_F(BooksPageTest, SingleLayoutIsOneFragment) {
    BooksPage(page);
    const std::string books = TakePage();
    const std::string hs = "<span style='color:#FF9900;'>";
    EXPECT_TRUE(StartsWith(books, "<h1>" + hs + "Books of the Bible</span></h1>" + hs +
                                      "<h2>Old Testament</span></h2><ul><li>Law: "
                                      R"(<a href="Genesis 1">Genesis</a> <a href="Exodus 1">Exodus</a> )"));
    EXPECT_NE(books.find(R"(<a href="Malachi 1">Malachi</a> </li></ul>)" + hs +
                         R"(<h2>New Testament</span></h2><ul><li>Gospels: <a href="Matthew 1">Matthew</a> )"),
              std::string::npos);
    EXPECT_NE(books.find(R"(</li><li>Acts: <a href="Acts 1">Acts</a> </li><li>Pauline epistles: )"),
              std::string::npos);
    EXPECT_NE(books.find(R"(<li>Wisdom: <a href="Job 1">Job</a> <a href="Psalms 1">Psalms</a> )"
                         R"(<a href="Proverbs 1">Proverbs</a> <a href="Ecclesiastes 1">Ecclesiastes</a> )"
                         R"(<a href="Song of Solomon 1">Song of Solomon</a> </li>)"),
              std::string::npos);
    EXPECT_TRUE(EndsWith(books, R"(<li>Revelation: <a href="Revelation 1">Revelation</a> </li></ul><br><br>)"));
    // One link per book and one <li> per group (ten), so no book or group is rendered twice.
    EXPECT_EQ(CountOf(books, "<a href="), BookCount);
    EXPECT_EQ(CountOf(books, "<li>"), 10);
}

TEST_F(BooksPageTest, ChapterLineLinksEveryChapterAndBoldsTheOnesShown) {
    struct Case {
        const char* book;
        const char* first;
        const char* last;
        int links;
        std::vector<int> bold;
    };
    // links is the book's chapter count, and bold lists the chapters of the span shown. Jude 5
    // lies past Jude's only chapter and "x" is no number, so nothing is bold, yet every chapter is
    // still linked.
    const std::vector<Case> cases = {
        {"John", "3", "", 21, {3}},
        {"John", "3", "3", 21, {3}},
        {"Luke", "6", "7", 24, {6, 7}},
        {"Jude", "1", "", 1, {1}},
        {"Psalms", "119", "", 150, {119}},
        {"Jude", "5", "", 1, {}},
        {"Genesis", "x", "", 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.book << " " << c.first << "-" << c.last);
        ChapterNavigationLine(page, c.book, c.first, c.last);
        const std::string line = TakePage();
        EXPECT_TRUE(StartsWith(line, "Chapters of " + std::string(c.book) + ": <a href=\"" + c.book + " 1\">"));
        EXPECT_TRUE(EndsWith(line, R"(<a href="about:welcome">Table of Contents</a> <br><br>)"));
        // Counts only links to the book's own chapters. The Table of Contents link does not start
        // with the book's name, so it is left out.
        EXPECT_EQ(CountOf(line, "<a href=\"" + std::string(c.book) + " "), c.links);
        EXPECT_EQ(CountOf(line, "<b>"), static_cast<int>(c.bold.size()));
        for (int chapter : c.bold) {
            const std::string n = std::to_string(chapter);
            // Each chapter in the span must appear exactly once, in the exact bold link form.
            EXPECT_EQ(CountOf(line, "<a href=\"" + std::string(c.book) + " " + n + "\"><b>" + n + "</b></a> "), 1);
        }
    }
}

TEST_F(BooksPageTest, ChapterLineOfJudeAndJohn) {
    // A one-chapter book gives the full line exactly. Every link, including the last, is followed
    // by a space before the closing breaks.
    ChapterNavigationLine(page, "Jude", "1", "");
    EXPECT_EQ(TakePage(),
              R"(Chapters of Jude: <a href="Jude 1"><b>1</b></a> <a href="about:welcome">Table of Contents</a> )"
              "<br><br>");
    ChapterNavigationLine(page, "John", "3", "");
    EXPECT_NE(TakePage().find(R"(: <a href="John 1">1</a> <a href="John 2">2</a> <a href="John 3"><b>3</b></a> )"
                              R"(<a href="John 4">4</a> )"),
              std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
