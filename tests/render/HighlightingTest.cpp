// The search terms in bold in a verse.
#include "render/Highlighting.h"

#include "RenderFixture.h"

namespace quillmere::test {
namespace {

// Verse texts used as inputs below.
constexpr std::string_view John3_16 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
    "not perish, but have everlasting life.";
constexpr std::string_view John3_17 =
    "For God sent not his Son into the world to condemn the world; but that the world through him might be "
    "saved.";

TEST(MarkSearchTermsTest, MarksWholeWordsAndWholePhrases) {
    // A term in braces with true is a phrase; a lone string is a single word.
    struct Case {
        const char* name;
        std::vector<Term> terms;
        std::string_view text;
        std::string marked;
    };
    // Matching ignores case ("love" marks "Love") but never other forms ("loved", "loveth"). In
    // "In the beginning", "the" comes again later, so nothing is marked. Of the three "the world"
    // in John3_17, only the one after "that" is marked. A phrase is marked before the words in it,
    // so "For God" nests a bold "God". Entity text such as "&#60;" is left alone.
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
    // Each case runs with the bold markers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SCOPED_TRACE names the failing case.
        EXPECT_EQ(MarkSearchTerms(QueryOf(c.terms), c.text, BoldKeywordMarks), c.marked);
    }
}

TEST(MarkSearchTermsTest, HighlightingOffMarksNothing) {
    Preferences preferences;
    preferences.highlighting = false;
    // With highlighting off there are no markers.
    EXPECT_EQ(KeywordMarksFor(preferences), std::nullopt);
    // Given no markers, MarkSearchTerms returns the text unchanged, even for words and phrases
    // that occur in it.
    EXPECT_EQ(MarkSearchTerms(QueryOf({{"god"}, {"only begotten", true}}), John3_16, KeywordMarksFor(preferences)),
              John3_16);
}

TEST(MarkSearchTermsTest, UsesTheMarkersGiven) {
    // The markers wrap the word only; the full stop stays outside.
    EXPECT_EQ(MarkSearchTerms(QueryOf({{"wept"}}), "Jesus wept.", KeywordMarks{"<u>", "</u>"}), "Jesus <u>wept</u>.");
}

}  // namespace
}  // namespace quillmere::test
