// The typed word in red in the page already shown.
#include "render/PageWordMarking.h"

#include "RenderFixture.h"

namespace quillmere::test {
namespace {

// A mark is this span, the word as it stood, then RedEnd; the extra <marking> tag follows every
// mark the tests below expect to be taken out again.
constexpr std::string_view Red = "<span style='color:red;'>";
constexpr std::string_view RedEnd = "</span><marking>";

std::string Marked(std::string_view word) {
    return std::string(Red) + std::string(word) + std::string(RedEnd);
}

// The word stands in a heading, in link text, in upper case and inside an href attribute, so one
// page checks every place a mark may or may not go.
const std::string PsalmPage =
    "<span style='color:#FF9900;'><h1>lord</h1></span>"
    R"(<a href="Psalms 23">Psalms</a> <a href="related:lord 23:1">Lord 23:1</a> The LORD [<i>is</i]> my shepherd;<br>)";

TEST(MarkWordInPageTest, MarksOutsideTagsOnlyAndNeverInAttributes) {
    std::string page = PsalmPage;
    // Matching ignores case, and each mark keeps the word's own case: "Lord" marks lord, Lord and
    // LORD, while "related:lord" inside the href stays as it was.
    EXPECT_TRUE(MarkWordInPage(page, "Lord"));
    EXPECT_EQ(page, "<span style='color:#FF9900;'><h1>" + Marked("lord") + "</h1></span>" +
                        R"(<a href="Psalms 23">Psalms</a> <a href="related:lord 23:1">)" + Marked("Lord") +
                        " 23:1</a> The " + Marked("LORD") + " [<i>is</i]> my shepherd;<br>");
}

TEST(MarkWordInPageTest, ARunRemovesTheMarksOfTheRunBefore) {
    std::string page = PsalmPage;
    ASSERT_TRUE(MarkWordInPage(page, "lord"));
    const std::string once = page;
    // Marking the same word again takes out the old marks first and so gives the same page, not
    // nested marks.
    EXPECT_TRUE(MarkWordInPage(page, "lord"));
    EXPECT_EQ(page, once);

    // A new word leaves no trace of the earlier marks: the page is PsalmPage with only shepherd
    // marked.
    EXPECT_TRUE(MarkWordInPage(page, "shepherd"));
    EXPECT_EQ(page, R"(<span style='color:#FF9900;'><h1>lord</h1></span><a href="Psalms 23">Psalms</a> )"
                    R"(<a href="related:lord 23:1">Lord 23:1</a> The LORD [<i>is</i]> my )" +
                        Marked("shepherd") + ";<br>");
}

// Found by fuzzing, on a page the program never makes (one that holds the
// marks' own text, which taking the marks out can join into a new mark):
// on the program's own pages marking twice equals marking once.
class MarkWordInRealPages : public RenderFixture {};

TEST_F(MarkWordInRealPages, MarkingTwiceEqualsMarkingOnce) {
    const std::string pages[] = {ReferencePage("John 3"), ReferencePage("Ps 3;Ps 119:1-8")};
    for (const std::string& built : pages) {
        // Short words such as "lo" and "a" also match inside longer words, as "aa" does inside
        // "aaaa" below, so these give many marks on each page.
        for (const char* word : {"god", "the", "world", "lo", "psalm", "a"}) {
            std::string page = built;
            MarkWordInPage(page, word);
            const std::string once = page;
            MarkWordInPage(page, word);
            EXPECT_EQ(page, once) << word;
        }
    }
}

TEST(MarkWordInPageTest, WordsThatCannotBeMarkedOnlyRemoveOldMarks) {
    // Empty and one-letter words, and words holding <, >, / or a whole tag, are never marked.
    for (std::string_view word : {"", "l", "<a", "i>", "a/b", "</span>"}) {
        SCOPED_TRACE(word);
        std::string page = PsalmPage;
        // The result is false when the page did not change.
        EXPECT_FALSE(MarkWordInPage(page, word));
        EXPECT_EQ(page, PsalmPage);

        ASSERT_TRUE(MarkWordInPage(page, "lord"));
        // True here even though nothing new is marked, because removing lord's marks changed the
        // page back to PsalmPage.
        EXPECT_TRUE(MarkWordInPage(page, word));
        EXPECT_EQ(page, PsalmPage);
    }
}

TEST(MarkWordInPageTest, NothingToMarkAndNoOldMarksLeavesThePage) {
    std::string page = PsalmPage;
    EXPECT_FALSE(MarkWordInPage(page, "valley"));
    EXPECT_EQ(page, PsalmPage);
    // "href" and "span" occur only inside tags.
    EXPECT_FALSE(MarkWordInPage(page, "href"));
    EXPECT_FALSE(MarkWordInPage(page, "span"));
    EXPECT_EQ(page, PsalmPage);
}

TEST(MarkWordInPageTest, OverlappingOccurrencesKeepTheMarkersWhole) {
    std::string page = "<br>aaaa";
    // The search goes on after the end of each match, so "aaaa" gives two marks side by side and
    // never a marker cut by an overlapping one.
    EXPECT_TRUE(MarkWordInPage(page, "aa"));
    EXPECT_EQ(page, "<br>" + Marked("aa") + Marked("aa"));
}

TEST(MarkWordInPageTest, ThePageShownAgainBeginsAtItsFirstHeading) {
    // Everything before the first heading span is dropped; a page without a heading is kept whole.
    EXPECT_EQ(PageBodyForRedisplay("<br><span x><h1>t</h1></span>v"), "<span x><h1>t</h1></span>v");
    EXPECT_EQ(PageBodyForRedisplay("no heading<br>"), "no heading<br>");

    const Preferences preferences;
    const ParallelBible none;
    RecordingView view;
    Page page(preferences, none, view);
    // The row fragment in front of the heading is what PageBodyForRedisplay drops.
    page.LastPageHtml = "</tr><tr>" + PsalmPage;
    // No match means no redisplay, so pagesShown stays 0.
    EXPECT_FALSE(MarkWordAndShowAgain(page, "valley"));
    EXPECT_EQ(view.pagesShown, 0);
    EXPECT_TRUE(MarkWordAndShowAgain(page, "shepherd"));
    EXPECT_EQ(view.pagesShown, 1);
    // With no parallel Bible the page is shown again in the single frame, starting at its heading.
    EXPECT_TRUE(StartsWith(view.lastPage, "<body text=#000000 link=#000000><table cellpadding=15><tr><td>"
                                          "<span style='color:#FF9900;'><h1>lord</h1></span>"));
    // LastPageHtml now holds the marked page, and PageHtml is empty as after any ShowPage.
    EXPECT_TRUE(EndsWith(page.LastPageHtml, Marked("shepherd") + ";<br>"));
    EXPECT_TRUE(page.PageHtml.empty());
}

}  // namespace
}  // namespace quillmere::test
