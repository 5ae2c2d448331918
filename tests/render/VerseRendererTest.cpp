// Verses in the three styles, and the reference pages built from them.
#include "render/VerseRenderer.h"

#include "RenderFixture.h"

namespace quillmere::test {
namespace {

const std::string John3_15 = "That whosoever believeth in him should not perish, but have eternal life.";
const std::string John3_16 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should "
    "not perish, but have everlasting life.";
const std::string John3_17 =
    "For God sent not his Son into the world to condemn the world; but that the world through him might be "
    "saved.";
// A single verse's heading: the book linked to its chapter, then chapter:verse linked to the
// related page.
const std::string John3_16Heading = R"(<a href="John 3">John</a> <a href="related:John 3:16">3:16</a>)";
// A passage heading labels its range with a leading space, unlike a single verse.
const std::string John3_15To17Heading = R"(<a href="John 3">John</a> <a href="related:John 3:15-17"> 3:15-17</a>)";

class VerseRendererTest : public RenderFixture {
protected:
    // Splits the verse with the built-in book names and renders it with the fixture's query and
    // the page's look. The range heading defaults to "R", which appears in style 0's first verse
    // and in the last verse of styles 1 and 2.
    std::string Render(std::string_view verse, int style, int position, std::string_view rangeHeading = "R") {
        SplitVerse(verse, parts);
        return RenderVerse(parts, static_cast<VerseStyle>(style), position, rangeHeading, query, VerseLookOf(page));
    }
};

// Every style at every position, for a verse that does not begin a
// chapter and for one that does.
TEST_F(VerseRendererTest, EveryStyleAndPositionHasItsFragment) {
    struct Case {
        std::string_view verse;
        int style;
        int position;
        std::string fragment;
    };
    const std::string wept = "John 11:35 Jesus wept.";
    const std::string head = R"(<a href="John 11">John</a> <a href="related:John 11:35">11:35</a>)";
    const std::string link = R"(<a href="related:John 11:35">)";
    const std::string finished = "Genesis 2:1 Thus the heavens and the earth were finished, and all the host of them.";
    const std::string finishedText = "Thus the heavens and the earth were finished, and all the host of them.";
    const std::string link2 = R"(<a href="related:Genesis 2:1">)";
    // Positions 0 to 3 are a verse alone, then a passage's first, middle and last verse. Only
    // style 0's first verse opens with the range heading, and only a passage's first verse labels
    // itself with chapter:verse.
    const std::vector<Case> cases = {
        {wept, 0, 0, head + " Jesus wept."},
        {wept, 0, 1, "R - " + link + "11:35</a> Jesus wept. "},
        {wept, 0, 2, link + "35</a> Jesus wept. "},
        {wept, 0, 3, link + "35</a> Jesus wept. "},
        {wept, 1, 0, "\"Jesus wept.\" (" + head + ")"},
        {wept, 1, 1, "\"Jesus wept. "},
        {wept, 1, 2, "Jesus wept. "},
        {wept, 1, 3, "Jesus wept.\" (R)"},
        {wept, 2, 0, "\"Jesus wept.\" (" + head + ")"},
        {wept, 2, 1, "\"" + link + "11:35</a> Jesus wept. "},
        {wept, 2, 2, link + "35</a> Jesus wept. "},
        {wept, 2, 3, link + "35</a> Jesus wept.\" (R)"},
        // A verse 1 inside a passage shows its chapter too, except as the
        // last verse of style 2.
        {finished, 0, 2, link2 + "2:1</a> " + finishedText + " "},
        {finished, 0, 3, link2 + "2:1</a> " + finishedText + " "},
        {finished, 2, 2, link2 + "2:1</a> " + finishedText + " "},
        {finished, 2, 3, link2 + "1</a> " + finishedText + "\" (R)"},
        // Anything else renders nothing.
        {wept, 3, 0, ""},
        {wept, -1, 0, ""},
        {wept, 0, 4, ""},
        {wept, 2, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.verse << " style " << c.style << " position " << c.position);
        EXPECT_EQ(Render(c.verse, c.style, c.position), c.fragment);
    }
}

// A reference page ends each verse with two line breaks. Styles 1 and 2 quote a verse alone the
// same way, with the heading in parentheses after it.
TEST_F(VerseRendererTest, OneVerseInEachStyle) {
    const std::string quoted = "\"" + John3_16 + "\" (" + John3_16Heading + ")<br><br>";
    const std::string expected[] = {John3_16Heading + " " + John3_16 + "<br><br>", quoted, quoted};
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        preferences.verseStyle = static_cast<VerseStyle>(style);
        EXPECT_EQ(ReferencePage("John 3:16"), expected[style]);
    }
}

// The verses of a passage run on, each followed by a space. Only the first label carries its
// chapter, and style 1 drops the labels and quotes the whole passage once.
TEST_F(VerseRendererTest, APassageReadsAsOneParagraphInEachStyle) {
    const std::string l15 = R"(<a href="related:John 3:15">)";
    const std::string l16 = R"(<a href="related:John 3:16">)";
    const std::string l17 = R"(<a href="related:John 3:17">)";
    const std::string expected[] = {
        John3_15To17Heading + " - " + l15 + "3:15</a> " + John3_15 + " " + l16 + "16</a> " + John3_16 + " " + l17 +
            "17</a> " + John3_17 + " <br><br>",
        "\"" + John3_15 + " " + John3_16 + " " + John3_17 + "\" (" + John3_15To17Heading + ")<br><br>",
        "\"" + l15 + "3:15</a> " + John3_15 + " " + l16 + "16</a> " + John3_16 + " " + l17 + "17</a> " + John3_17 +
            "\" (" + John3_15To17Heading + ")<br><br>",
    };
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        preferences.verseStyle = static_cast<VerseStyle>(style);
        EXPECT_EQ(ReferencePage("Jn 3:15-17"), expected[style]);
    }
}

// A range of whole chapters starts with a chapter line that lists the book's chapters, with the
// requested ones in bold and a table of contents link at the end. The verses of both chapters then
// follow as one passage.
TEST_F(VerseRendererTest, WholeChaptersFollowTheirChapterLine) {
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    const std::string page = ReferencePage("Luke 6-7");

    const std::string line = "Chapters of Luke: ";
    ASSERT_TRUE(StartsWith(page, line)) << page.substr(0, 200);
    const std::size_t verses = page.find(R"(<a href="Luke 6-7">Luke</a>)");
    ASSERT_NE(verses, std::string::npos);
    const std::string lineEnd = R"(<a href="about:welcome">Table of Contents</a> <br><br>)";
    // Guards the substring below: if verses were smaller than the line end, the start offset would
    // wrap around.
    ASSERT_GE(verses, lineEnd.size());
    EXPECT_EQ(page.substr(verses - lineEnd.size(), lineEnd.size()), lineEnd);
    EXPECT_EQ(CountOf(page.substr(0, verses), "<b>"), 2);
    EXPECT_EQ(CountOf(page.substr(0, verses), R"(<a href="Luke 6"><b>6</b></a> <a href="Luke 7"><b>7</b></a> )"), 1);

    const std::string_view body = std::string_view(page).substr(verses);
    EXPECT_TRUE(StartsWith(body, R"(<a href="Luke 6-7">Luke</a> <a href="related:Luke 6-7"> 6-7</a> - )"
                                 R"(<a href="related:Luke 6:1">6:1</a> And it came to pass on the second sabbath)"));
    // One related link for the range heading, then one per verse: 49 in chapter 6 and 50 in
    // chapter 7.
    EXPECT_EQ(CountOf(body, "<a href=\"related:Luke "), 1 + 49 + 50);
    EXPECT_EQ(CountOf(body, R"(<a href="related:Luke 6:2">2</a> )"), 1);
    EXPECT_EQ(CountOf(body, R"(<a href="related:Luke 6:49">49</a> )"), 1);
    // Verse 1 of the second chapter labels itself 7:1, even in the middle of the passage.
    EXPECT_EQ(CountOf(body, R"(<a href="related:Luke 7:1">7:1</a> Now when he had ended)"), 1);
    EXPECT_EQ(CountOf(body, R"(<a href="related:Luke 7:2">2</a> )"), 1);
    EXPECT_TRUE(EndsWith(body, R"(<a href="related:Luke 7:50">50</a> And he said to the woman, Thy faith hath )"
                               R"(saved thee; go in peace. <br><br>)"));
}

// A reference that finds no verses gets a "No verses found" line instead. A recognised book
// abbreviation is written out in full, while an unreadable item is shown as typed.
TEST_F(VerseRendererTest, ReferencesThatFindNothingGetTheirOwnLine) {
    struct Case {
        const char* reference;
        std::string page;
    };
    const std::string verse17 = R"(<a href="John 3">John</a> <a href="related:John 3:17">3:17</a> )" + John3_17;
    const std::vector<Case> cases = {
        {"John 3:40", "<br>No verses found for John 3:40<br><br><br>"},
        {"jn 3:40", "<br>No verses found for John 3:40<br><br><br>"},
        // An item without a book part cannot be read at all.
        {"John3:16", "<br>No verses found for John3:16<br><br><br>"},
        // The other references of the list are still shown.
        {"John 3:40;John 3:17",
         "<br>No verses found for John 3:40<br><br>" + verse17 + "<br><br>"},
        {"John 3:17;xyz;John 3:17",
         verse17 + "<br><br>No verses found for xyz<br><br>" + verse17 + "<br><br>"},
        // Chapter 5 of Jude does not exist: its chapter line, then nothing.
        {"Jude 5",
         R"(Chapters of Jude: <a href="Jude 1">1</a> <a href="about:welcome">Table of Contents</a> <br><br>)"
         "<br>No verses found for Jude 5<br><br><br>"},
    };
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(ReferencePage(c.reference), c.page);
    }
}

// The brackets preference only decides whether '[' and ']' stay around the italic supplied words.
TEST_F(VerseRendererTest, SuppliedWordsInItalicsWithOrWithoutBrackets) {
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    preferences.brackets = true;
    EXPECT_NE(ReferencePage("Genesis 1:2").find("and darkness [<i>was</i>] upon the face"), std::string::npos);
    preferences.brackets = false;
    const std::string page = ReferencePage("Genesis 1:2");
    EXPECT_NE(page.find("and darkness <i>was</i> upon the face"), std::string::npos);
    EXPECT_EQ(page.find_first_of("[]"), std::string::npos);
}

// A psalm title's "<<" and ">>" come out as character references, because the text holds a '<'.
TEST_F(VerseRendererTest, AngleBracketsOfAPsalmTitleAreShownLiterally) {
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    EXPECT_EQ(ReferencePage("Psalms 3:1"),
              R"(<a href="Psalms 3">Psalms</a> <a href="related:Psalms 3:1">3:1</a> )"
              "&#60;&#60;A Psalm of David, when he fled from Absalom his son.&#62;&#62; LORD, how are they "
              "increased that trouble me! many [<i>are</i>] they that rise up against me.<br><br>");
    // A ">" alone is left as it stands.
    SplitVerse("Book 1:1 a > b", parts);
    // Style 1 at position 2 is a middle verse: the text and a space, nothing more.
    EXPECT_EQ(RenderVerse(parts, VerseStyle::Quotation, 2, "", query, VerseLookOf(page)), "a > b ");
}

// The page holds no bold mark, and the query ends with no terms.
TEST_F(VerseRendererTest, AReferencePageMarksNothingEvenAfterAKeywordSearch) {
    preferences.verseStyle = VerseStyle::ReferenceFirst;
    PrepareKeywordSearch(query, "god", preferences, parallelBible);
    const std::string page = ReferencePage("John 3:16");
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(query.termCount, 0);
}

// The term matches "God" regardless of case, and the default marks wrap it in <b>. With
// highlighting off, the same verse comes out unmarked, with its supplied word still in italics.
TEST_F(VerseRendererTest, SearchTermsAreMarkedOnlyWhileHighlightingIsOn) {
    query.terms[0] = "god";
    query.termCount = 1;
    SplitVerse("Jude 1:25 To the only wise God our Saviour, [be] glory and majesty", parts);
    EXPECT_EQ(RenderVerse(parts, VerseStyle::Quotation, 2, "", query, VerseLookOf(page)),
              "To the only wise <b>God</b> our Saviour, [<i>be</i>] glory and majesty ");
    preferences.highlighting = false;
    EXPECT_EQ(RenderVerse(parts, VerseStyle::Quotation, 2, "", query, VerseLookOf(page)),
              "To the only wise God our Saviour, [<i>be</i>] glory and majesty ");
}

}  // namespace
}  // namespace quillmere::test
