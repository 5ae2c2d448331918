// The search terms in bold in a verse, and the typed word in red in the
// page already shown.
#include "render/Highlighting.h"

#include "RenderFixture.h"

namespace quillmere::test {
namespace {

constexpr std::string_view John3_16 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
    "not perish, but have everlasting life.";
constexpr std::string_view John3_17 =
    "For God sent not his Son into the world to condemn the world; but that the world through him might be "
    "saved.";

TEST(MarkSearchTermsTest, MarksWholeWordsAndWholePhrases) {
    struct Case {
        const char* name;
        std::vector<Term> terms;
        std::string_view text;
        std::string marked;
    };
    const std::vector<Case> cases = {
        {"two words", {{"god"}, {"world"}}, John3_16,
         "For <b>God</b> so loved the <b>world</b>, that he gave his only begotten Son, that whosoever believeth "
         "in him should not perish, but have everlasting life."},
        {"every occurrence", {{"that"}}, John3_16,
         "For God so loved the world, <b>that</b> he gave his only begotten Son, <b>that</b> whosoever believeth "
         "in him should not perish, but have everlasting life."},
        {"a phrase", {{"only begotten", true}}, John3_16,
         "For God so loved the world, that he gave his <b>only begotten</b> Son, that whosoever believeth in him "
         "should not perish, but have everlasting life."},
        // The stretch must run to the last occurrence of the last word.
        {"last word again later", {{"in the", true}}, "In the beginning God created the heaven and the earth.",
         "In the beginning God created the heaven and the earth."},
        {"only the stretch to the last occurrence", {{"the world", true}}, John3_17,
         "For God sent not his Son into the world to condemn the world; but that <b>the world</b> through him "
         "might be saved."},
        {"punctuation between the words of a phrase", {{"god so", true}}, "For God, so loved",
         "For <b>God, so</b> loved"},
        {"no other forms of the word", {{"love"}, {"god"}},
         "He that loveth not knoweth not God; for God is love. Love, loved",
         "He that loveth not knoweth not <b>God</b>; for <b>God</b> is <b>love</b>. <b>Love</b>, loved"},
        {"phrases before words", {{"god"}, {"for god", true}}, "For God sent",
         "<b>For <b>God</b></b> sent"},
        // A phrase that begins or ends with punctuation (a whole verse taken as
        // a cross-reference phrase) keeps a blank there: its first or last
        // "word" is empty, and the stretch runs to the punctuation.
        {"a phrase ending in punctuation", {{"jesus wept ", true}}, "Jesus wept.", "<b>Jesus wept.</b>"},
        {"a phrase in parentheses", {{" for all these ", true}}, "(For all these;)", "<b>(For all these;)</b>"},
        {"the stretch ends at the last run of separators", {{"jesus wept ", true}}, "Jesus wept, and so",
         "<b>Jesus wept,</b> and so"},
        {"a later run of separators", {{"jesus wept ", true}}, "Jesus wept, and so, on", "Jesus wept, and so, on"},
        {"no terms", {}, John3_16, std::string(John3_16)},
        {"escaped text", {{"lord"}}, "&#60;&#60;A Psalm.&#62;&#62; LORD, how",
         "&#60;&#60;A Psalm.&#62;&#62; <b>LORD</b>, how"},
        // A word the markers spell is no word of the verse.
        {"a term the markers hold", {{"god"}, {"b"}}, "God b", "<b>God</b> <b>b</b>"},
    };
    GuiSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkSearchTerms(QueryOf(c.terms), c.text, settings), c.marked);
    }
}

TEST(MarkSearchTermsTest, HighlightingOffMarksNothing) {
    GuiSettings settings;
    settings.highlighting = false;
    EXPECT_EQ(MarkSearchTerms(QueryOf({{"god"}, {"only begotten", true}}), John3_16, settings), John3_16);
}

TEST(MarkSearchTermsTest, UsesTheMarkersOfTheSettings) {
    GuiSettings settings;
    settings.KeywordMarkOpen = "<u>";
    settings.KeywordMarkClose = "</u>";
    EXPECT_EQ(MarkSearchTerms(QueryOf({{"wept"}}), "Jesus wept.", settings), "Jesus <u>wept</u>.");
}

constexpr std::string_view Red = "<span style='color:red;'>";
constexpr std::string_view RedEnd = "</span><marking>";

std::string Marked(std::string_view word) {
    return std::string(Red) + std::string(word) + std::string(RedEnd);
}

const std::string PsalmPage =
    "<span style='color:#FF9900;'><h1>lord</h1></span>"
    R"(<a href="Psalms 23">Psalms</a> <a href="related:lord 23:1">Lord 23:1</a> The LORD [<i>is</i]> my shepherd;<br>)";

TEST(MarkWordInPageTest, MarksOutsideTagsOnlyAndNeverInAttributes) {
    std::string page = PsalmPage;
    EXPECT_TRUE(MarkWordInPage(page, "Lord"));
    EXPECT_EQ(page, "<span style='color:#FF9900;'><h1>" + Marked("lord") + "</h1></span>" +
                        R"(<a href="Psalms 23">Psalms</a> <a href="related:lord 23:1">)" + Marked("Lord") +
                        " 23:1</a> The " + Marked("LORD") + " [<i>is</i]> my shepherd;<br>");
}

TEST(MarkWordInPageTest, ARunRemovesTheMarksOfTheRunBefore) {
    std::string page = PsalmPage;
    ASSERT_TRUE(MarkWordInPage(page, "lord"));
    const std::string once = page;
    EXPECT_TRUE(MarkWordInPage(page, "lord"));
    EXPECT_EQ(page, once);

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
    for (std::string_view word : {"", "l", "<a", "i>", "a/b", "</span>"}) {
        SCOPED_TRACE(word);
        std::string page = PsalmPage;
        EXPECT_FALSE(MarkWordInPage(page, word));
        EXPECT_EQ(page, PsalmPage);

        ASSERT_TRUE(MarkWordInPage(page, "lord"));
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
    EXPECT_TRUE(MarkWordInPage(page, "aa"));
    EXPECT_EQ(page, "<br>" + Marked("aa") + Marked("aa"));
}

TEST(MarkWordInPageTest, ThePageShownAgainBeginsAtItsFirstHeading) {
    EXPECT_EQ(PageBodyForRedisplay("<br><span x><h1>t</h1></span>v"), "<span x><h1>t</h1></span>v");
    EXPECT_EQ(PageBodyForRedisplay("no heading<br>"), "no heading<br>");

    GuiSettings settings;
    RecordingView view;
    Page page(settings, view);
    page.LastPageHtml = "</tr><tr>" + PsalmPage;
    EXPECT_FALSE(MarkWordAndShowAgain(page, "valley"));
    EXPECT_EQ(view.pagesShown, 0);
    EXPECT_TRUE(MarkWordAndShowAgain(page, "shepherd"));
    EXPECT_EQ(view.pagesShown, 1);
    EXPECT_TRUE(StartsWith(view.lastPage, "<body text=#000000 link=#000000><table cellpadding=15><tr><td>"
                                          "<span style='color:#FF9900;'><h1>lord</h1></span>"));
    EXPECT_TRUE(EndsWith(page.LastPageHtml, Marked("shepherd") + ";<br>"));
    EXPECT_TRUE(page.PageHtml.empty());
}

}  // namespace
}  // namespace quillmere::test
