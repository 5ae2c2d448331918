/*
 * Tests that build view documents and check them as plain strings. SplitIntoBlocks wraps long
 * single-column pages in qm-block divs, cutting only after line breaks outside any open element.
 * SplitOffRest divides a built document into a first part and pieces made of whole blocks.
 * BuildViewDocument adds a head with policy, font, colour and serial, and drops page-word markers.
 * CssFontFamily escapes font names, and DataUrl base64-encodes bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/ViewDocument.h"

namespace quillmere {
namespace {

// The page opening shared by the tests: a single table cell, which is the layout that gets cut
// into blocks.
constexpr std::string_view Single = "<body text=#000000 link=#000000><table cellpadding=15><tr><td>";

// Each verse line closes its b and a elements before its br, so every line end is a possible cut
// point and the page has as many breaks as n.
std::string Verses(int n) {
    std::string page(Single);
    for (int i = 0; i < n; ++i) page += "\"Verse <b>text</b>.\" (<a href=\"John 3\">John</a> 3:" + std::to_string(i) + ")<br>";
    return page;
}

// The search restarts one byte after each match, so overlapping matches count: "aa" occurs twice
// in "aaa".
std::size_t Count(const std::string& text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(ViewDocument, LongSingleColumnPagesAreCutIntoBlocksBetweenVerses) {
    // Two full blocks of breaks plus ten more give two whole blocks and a third partial one, hence
    // three openings and three closings.
    const std::string page = Verses(BreaksPerBlock * 2 + 10);
    const std::string cut = SplitIntoBlocks(page);
    EXPECT_EQ(Count(cut, "class=\"qm-block\""), 3u);
    EXPECT_EQ(Count(cut, "</div>"), 3u);
    // Nothing of the page is lost or moved: without the blocks it is the page.
    std::string back = cut;
    // Erases each opening tag from its start through its first '>'. The next loop removes the
    // six-byte closing tags, which works because Verses itself writes no closing div.
    for (std::size_t at; (at = back.find("<div class=\"qm-block\"")) != std::string::npos;) {
        back.erase(at, back.find('>', at) - at + 1);
    }
    for (std::size_t at; (at = back.find("</div>")) != std::string::npos;) back.erase(at, 6);
    EXPECT_EQ(back, page);
    // Each cut follows a line break outside any element.
    EXPECT_NE(cut.find("<br></div><div class=\"qm-block\""), std::string::npos);
}

// A long document comes in parts: its first blocks, then pieces of whole
// blocks that together are the rest of it.
TEST(ViewDocument, LongDocumentsAreSplitIntoAFirstPartAndPiecesOfWholeBlocks) {
    // The stale entry shows that SplitOffRest replaces the list rather than appending to it.
    std::vector<DocumentPiece> rest{{1, 2}};
    // Three blocks' worth of verses stays under FirstPartBytes, so the whole document is the first
    // part and no pieces are made.
    const std::string shortDoc = BuildViewDocument(Verses(BreaksPerBlock * 3), ViewStyle{});
    ASSERT_LT(shortDoc.size(), FirstPartBytes);
    EXPECT_EQ(SplitOffRest(shortDoc, rest), shortDoc.size());
    EXPECT_TRUE(rest.empty());

    // Forty thousand verses make a document longer than two pieces, so at least two pieces must
    // follow the first part.
    const std::string doc = BuildViewDocument(Verses(40000), ViewStyle{});
    ASSERT_GT(doc.size(), 2 * PieceBytes);
    const std::size_t first = SplitOffRest(doc, rest);
    // The first part ends where the second block begins.
    EXPECT_EQ(Count(doc.substr(0, first), "<div class=\"qm-block\""), 1u);
    EXPECT_TRUE(doc.substr(first).starts_with("<div class=\"qm-block\""));
    ASSERT_GE(rest.size(), 2u);
    // The pieces must be contiguous, from the end of the first part to the end of the document.
    // Each piece but the last holds at least PieceBytes.
    std::size_t at = first;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rest[i].from, at);
        EXPECT_TRUE(doc.substr(rest[i].from).starts_with("<div class=\"qm-block\""));
        if (i + 1 < rest.size()) {
            EXPECT_GE(rest[i].length, PieceBytes);
        }
        at += rest[i].length;
    }
    EXPECT_EQ(at, doc.size());

    // A long document without blocks (the parallel layout) comes whole.
    std::string unblocked(FirstPartBytes + 10, 'x');
    EXPECT_EQ(SplitOffRest(unblocked, rest), unblocked.size());
    EXPECT_TRUE(rest.empty());
}

TEST(ViewDocument, ShortPagesParallelPagesAndOpenElementsStayWhole) {
    // One break short of a block, so the page stays as it is.
    const std::string shortPage = Verses(BreaksPerBlock - 1);
    EXPECT_EQ(SplitIntoBlocks(shortPage), shortPage);
    // A parallel page has many cells in each row and no line breaks, so it is left unblocked.
    std::string parallel = "<body text=#000000 link=#000000><table cellpadding=15><tr>";
    for (int i = 0; i < 400; ++i) parallel += "<td valign=\"top\">a</td><td valign=\"top\">b</td></tr><tr>";
    EXPECT_EQ(SplitIntoBlocks(parallel), parallel);
    // Line breaks inside an element that stays open are never cut points.
    std::string nested(Single);
    // The list is never closed, so every br that follows lies inside an open element.
    nested += "<ul>";
    for (int i = 0; i < 400; ++i) nested += "<li>x<br>";
    EXPECT_EQ(SplitIntoBlocks(nested), nested);
}

TEST(ViewDocument, HeadCarriesPolicyFontsColoursAndNoPageWordMarkers) {
    // Each field shows up in the head: 14 points as "font-size:14.0pt", Colour{1,2,3} as "#010203"
    // with two hex digits per channel, and serial 42 as content="42".
    ViewStyle style;
    style.fontFace = "Georgia";
    style.fontPoints = 14;
    style.background = Colour{1, 2, 3};
    style.serial = 42;
    const std::string doc = BuildViewDocument(std::string(Single) + "x<span style='color:red;'>love</span><marking>", style);
    EXPECT_TRUE(doc.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(doc.find("Content-Security-Policy"), std::string::npos);
    EXPECT_NE(doc.find("default-src 'none'"), std::string::npos);
    EXPECT_NE(doc.find("font-size:14.0pt"), std::string::npos);
    EXPECT_NE(doc.find("\"Georgia\""), std::string::npos);
    EXPECT_NE(doc.find("#010203"), std::string::npos);
    EXPECT_NE(doc.find("content=\"42\""), std::string::npos);
    EXPECT_EQ(doc.find("<marking>"), std::string::npos);
    EXPECT_NE(doc.find(std::string(Single) + "x<span"), std::string::npos);
}

TEST(ViewDocument, EveryPageWordMarkerIsDroppedAndNothingElse) {
    std::string page(Single);
    std::string expected(Single);
    // Two markers in each repetition and one before "end". The document body from Single on must
    // equal the marker-free text after blocking, so the markers are removed before the cut points
    // are chosen.
    for (int i = 0; i < 2000; ++i) {
        page += "a <span style='color:red;'>love</span><marking>b<marking>";
        expected += "a <span style='color:red;'>love</span>b";
    }
    page += "<marking>end";
    expected += "end";
    const std::string doc = BuildViewDocument(page, ViewStyle{});
    EXPECT_EQ(doc.substr(doc.find(Single)), SplitIntoBlocks(expected));
}

// Reusing a buffer filled from a long page and then given a short one must leave no trace of the
// long page.
TEST(ViewDocument, ABufferKeptFromALongPageGivesTheSameDocumentAsANewOne) {
    std::string longPage(Single);
    for (int i = 0; i < 20000; ++i) longPage += "\"verse text\" (<a href=\"John 3\">John</a>)<br>";
    ViewStyle style;
    style.serial = 7;
    std::string kept;
    BuildViewDocument(kept, longPage, style);
    EXPECT_EQ(kept, BuildViewDocument(longPage, style));
    const std::string shortPage = std::string(Single) + "x<span style='color:red;'>love</span><marking>y";
    BuildViewDocument(kept, shortPage, style);
    EXPECT_EQ(kept, BuildViewDocument(shortPage, style));
    EXPECT_EQ(kept.find("verse text"), std::string::npos);
}

TEST(ViewDocument, FontNamesFromTheSettingsCannotLeaveTheirString) {
    // The quote and the angle brackets must become CSS hex escapes, each ended by a space, so the
    // name cannot close its string or the style element.
    const std::string family = CssFontFamily("Evil\"</style><script>x</script>", "");
    EXPECT_EQ(family.find("</style>"), std::string::npos);
    EXPECT_EQ(family.find('<'), std::string::npos);
    EXPECT_TRUE(family.starts_with("\"Evil\\22 \\3c /style\\3e \\3c script\\3e x\\3c /script\\3e \","));
    // An empty first name falls back to the second one. With both empty, the list still ends in a
    // generic serif family.
    EXPECT_TRUE(CssFontFamily("", "Sans").starts_with("\"Sans\","));
    EXPECT_TRUE(CssFontFamily("", "").ends_with("serif"));
}

TEST(ViewDocument, DataUrlsAreBase64) {
    // Base64 widths: one byte gives two characters and "==", two bytes give three characters and
    // "=", three bytes give four characters. The three-byte string is built with its length, so
    // the zero byte is kept and checked along with a high byte.
    EXPECT_EQ(DataUrl("image/jpeg", ""), "data:image/jpeg;base64,");
    EXPECT_EQ(DataUrl("a/b", "M"), "data:a/b;base64,TQ==");
    EXPECT_EQ(DataUrl("a/b", "Ma"), "data:a/b;base64,TWE=");
    EXPECT_EQ(DataUrl("a/b", "Man"), "data:a/b;base64,TWFu");
    EXPECT_EQ(DataUrl("a/b", std::string("\xff\x00\x10", 3)), "data:a/b;base64,/wAQ");
}

}  // namespace
}  // namespace quillmere
