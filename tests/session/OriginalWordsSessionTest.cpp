// The word under the pointer found from what the page script reports, and
// the word-study page of a number typed alone, through the dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "data/Strongs.h"
#include "session/Dispatcher.h"
#include "session/PageMessages.h"
#include "session/WordLookup.h"
#include "settings/Settings.h"
#include "tests/DispatchSupport.h"

namespace quillmere {
namespace {

// Writes FindWordAt's result as "Book chapter:verse #word", or "-" when nothing is found, by
// splitting the verse's string from VerseTable.
std::string Found(const char* previous, const char* next, const char* before) {
    const auto w = FindWordAt(previous, next, before);
    if (!w) return "-";
    const VerseAddress a = SplitVerseString(VerseTable[w->verse]);
    return std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse) + " #" +
           std::to_string(w->word);
}

// before is the text from a verse's start to the pointer; it is matched against the start of the
// verse linked before it or of the one linked after it, and when neither matches, or a link names
// no single verse, nothing is found.
TEST(WordLookup, TheVerseAndTheWordFromTheLinksAroundIt) {
    struct Case {
        const char* previous;
        const char* next;
        const char* before;
        const char* found;
    };
    // The word number counts from zero and is the last, possibly partial, word of before: "For God
    // so lo" ends on the fourth word, so #3, and the same text running on to "loved the" ends on
    // #4.
    const Case cases[] = {
        // Reference first: the verse's own link stands before its text.
        {"related:John 3:16", "related:John 3:17", " For God so lo", "John 3:16 #3"},
        // A quotation: the link follows the text; the one before is the
        // previous verse's.
        {"related:John 3:15", "related:John 3:16", "\"For God so loved the", "John 3:16 #4"},
        {"", "related:Genesis 1:1", "\"In the beginning", "Genesis 1:1 #2"},
        // Supplied words in brackets, entities written out.
        {"related:Genesis 1:2", "", "And the earth was without form, and void; and darkness [was", "Genesis 1:2 #10"},
        // Text that is no verse's beginning, links that name no verse.
        {"related:John 3:16", "", "For God sent", "-"},
        {"related:John 3:16", "related:John 3:17", "For God sent", "John 3:17 #2"},
        {"related:John 3:16-17", "", "For God so", "-"},
        {"related:Nobook 3:16", "", "For", "-"},
        {"related:John 99:1", "", "For", "-"},
        {"John 3", "", "For", "-"},
        {"related:John 3:16", "", "", "-"},
        {"related:John 3:16", "", "For God so loved the world that he gave his only begotten Son that whosoever "
                                  "believeth in him should not perish but have everlasting life and more", "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.previous, c.next, c.before), c.found) << c.before;
}

// loved in John 3:16 gives the study query G25 and a popup holding its entry; In at Genesis 1:1
// gives empty strings for both.
TEST(WordLookup, PopupAndStudyOfAWord) {
    const auto loved = FindWordAt("related:John 3:16", "", "For God so loved");
    ASSERT_TRUE(loved);
    EXPECT_EQ(StudyQueryForWord(*loved), "G25");
    EXPECT_NE(PopupForWord(*loved).find("ag-ap-ah'-o"), std::string::npos);
    const auto in = FindWordAt("related:Genesis 1:1", "", "In");
    ASSERT_TRUE(in);
    EXPECT_EQ(StudyQueryForWord(*in), "");
    EXPECT_EQ(PopupForWord(*in), "");
}

TEST(WordLookup, WordMessagesParse) {
    // Lines are kind, serial, scroll place as x,y, previous link, next link, then the text, which
    // keeps any newlines in the rest.
    const PageMessage m = ParsePageMessage("word\n7\n120,340\nrelated:John 3:16\nrelated:John 3:17\nFor God\nso");
    EXPECT_EQ(m.kind, PageMessage::Word);
    EXPECT_TRUE(m.serialValid);
    EXPECT_EQ(m.serial, 7u);
    EXPECT_EQ(m.scroll.x, 120);
    EXPECT_EQ(m.scroll.y, 340);
    EXPECT_EQ(m.previousLink, "related:John 3:16");
    EXPECT_EQ(m.nextLink, "related:John 3:17");
    EXPECT_EQ(m.text, "For God\nso");
    const PageMessage study = ParsePageMessage("study\n1\n0,0\n\n\n");
    EXPECT_EQ(study.kind, PageMessage::Study);
    EXPECT_EQ(study.text, "");
    // A message cut short still has its kind, but its serial is marked invalid.
    const PageMessage cut = ParsePageMessage("word\nx");
    EXPECT_EQ(cut.kind, PageMessage::Word);
    EXPECT_FALSE(cut.serialValid);
    // For popuptime the whole rest is the text.
    EXPECT_EQ(ParsePageMessage("popuptime\n12.5 10.0").text, "12.5 10.0");
}

// The settings are used as constructed; no SetUp resets them.
class WordStudyDispatch : public ::testing::Test {
protected:
    std::string Run(const std::string& q) {
        DispatchQuery(q, context);
        return view.page;
    }
    Settings settings;
    test::LastPageView view;
    Page page{settings.preferences, settings.parallelBible, view};
    test::YesHost host;
    QueryContext context{page, host};
};

// Upper case, lower case with leading zeros and surrounding spaces all reach the same study, whose
// parts must come in this order: heading, entry, renderings, chart, then verses.
TEST_F(WordStudyDispatch, ANumberAloneGivesItsStudyAboveItsVerses) {
    for (const char* typed : {"G25", "g0025", " g25 "}) {
        const std::string html = Run(typed);
        const std::size_t heading = html.find("<h1>G25</h1>");
        const std::size_t entry = html.find("ag-ap-ah'-o");
        const std::size_t renderings = html.find("Translated in the KJV as");
        const std::size_t chart = html.find("<svg");
        const std::size_t firstVerse = html.find("related:Matthew 5:43");
        ASSERT_NE(heading, std::string::npos) << typed;
        EXPECT_LT(heading, entry) << typed;
        EXPECT_LT(entry, renderings) << typed;
        EXPECT_LT(renderings, chart) << typed;
        EXPECT_LT(chart, firstVerse) << typed;
        // Links narrow the number's search to a book or to one rendering, the rendering shown with
        // its count.
        EXPECT_NE(html.find("<a href=\"G25 book:John\">"), std::string::npos) << typed;
        EXPECT_NE(html.find("<a href=\"G25 loved\">loved</a> (29)"), std::string::npos) << typed;
    }
    // With other terms it is a search: no study part.
    const std::string search = Run("G25 book:john");
    // The heading keeps the query as typed.
    EXPECT_NE(search.find("<h1>G25 book:john</h1>"), std::string::npos);
    EXPECT_EQ(search.find("Translated in the KJV as"), std::string::npos);
    EXPECT_NE(search.find("related:John 3:16"), std::string::npos);
    // A number without an entry is an ordinary (unknown) word.
    EXPECT_NE(Run("G2717").find("No matches"), std::string::npos);
}

TEST_F(WordStudyDispatch, NumbersShownInTheVersesOfTheStudyPage) {
    // With numbers shown, the studied word is bold and its number follows as a link back to the
    // study.
    settings.preferences.showNumbers = true;
    const std::string html = Run("H7225");
    EXPECT_NE(html.find("Translated in the KJV as"), std::string::npos);
    EXPECT_NE(html.find("<b>beginning</b><sup><small><a href=\"H7225\">"), std::string::npos);
}

}  // namespace
}  // namespace quillmere
