/*
 * Tests how headings become link pairs: a link to the book and chapter, then a related: link to
 * the reference. RangeHeadingLinks works from a parsed ReferenceRange. VerseHeadingLinks works
 * from the VerseParts that SplitVerse cuts out of a verse string. Both write the canonical book
 * name into the hrefs. A typed range keeps its reference text, with a leading space in the second
 * link. AppendVerseHeadingLinks writes its given parts after what the string already holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "VerseHeadingLinks.h"
#include "data/VerseStore.h"
#include "refs/References.h"
#include "render/HeadingLinks.h"

namespace quillmere {
namespace {

// A text (a typed reference, or a verse string) and the links it gets.
struct LinksCase {
    // Both views point at string literals, so the case tables can be constexpr.
    std::string_view text;
    std::string_view links;
};

// ---- RangeHeadingLinks ----------------------------------------------------

constexpr LinksCase ParsedItems[] = {
    {"Jn 3:15-17", "<a href=\"John 3\">John</a> <a href=\"related:John 3:15-17\"> 3:15-17</a>"},
    {"Luke 6-7", "<a href=\"Luke 6-7\">Luke</a> <a href=\"related:Luke 6-7\"> 6-7</a>"},
    {"Genesis 1", "<a href=\"Genesis 1\">Genesis</a> <a href=\"related:Genesis 1\"> 1</a>"},
    {"jn 3:16", "<a href=\"John 3\">John</a> <a href=\"related:John 3:16\"> 3:16</a>"},
    {"1 john 5:7", "<a href=\"1 John 5\">1 John</a> <a href=\"related:1 John 5:7\"> 5:7</a>"},
    {"song of solomon 2:1",
     "<a href=\"Song of Solomon 2\">Song of Solomon</a> <a href=\"related:Song of Solomon 2:1\"> 2:1</a>"},
    // A range within one chapter links that chapter alone.
    {"Luke 6-6", "<a href=\"Luke 6\">Luke</a> <a href=\"related:Luke 6-6\"> 6-6</a>"},
    {"John 3:16-4:2", "<a href=\"John 3\">John</a> <a href=\"related:John 3:16-4:2\"> 3:16-4:2</a>"},
    {"xyz 3:16", "<a href=\"xyz 3\">xyz</a> <a href=\"related:xyz 3:16\"> 3:16</a>"},
};

// The chapter link takes the first chapter of a verse range: "John 3:16-4:2" links "John 3". A
// range of whole chapters keeps the whole range: "Luke 6-7" links "Luke 6-7". An unknown book such
// as "xyz" still parses and is kept as typed.
TEST(RangeHeadingLinks, LinkTheChaptersAndTheReferenceAsTyped) {
    for (const LinksCase& c : ParsedItems) {
        ReferenceRange r;
        // ASSERT ends the whole test at the first text that fails to parse.
        ASSERT_TRUE(r.Parse(c.text)) << c.text;
        EXPECT_EQ(RangeHeadingLinks(r), c.links) << c.text;
    }
}

TEST(RangeHeadingLinks, NoneForAnItemThatDidNotParse) {
    // A range that was never parsed gives no links.
    ReferenceRange r;
    EXPECT_EQ(RangeHeadingLinks(r), "");
    ASSERT_TRUE(r.Parse("jn 3:16"));
    // Without the space, "John3:16" fails to parse. The links then come out empty rather than
    // keeping the earlier "jn 3:16".
    ASSERT_FALSE(r.Parse("John3:16"));
    EXPECT_EQ(RangeHeadingLinks(r), "");
}

// ---- VerseHeadingLinks ----------------------------------------------------

std::string Links(std::string_view verse, const std::vector<std::string>& parallelNames = {}) {
    // Fresh parts on each call, so nothing from a previous verse carries over.
    VerseParts parts;
    // With no parallel names given, the book name is taken as written.
    SplitVerse(verse, parts, parallelNames);
    return VerseHeadingLinks(parts);
}

// Unlike a typed range, the second link text here has no leading space.
constexpr LinksCase VerseStrings[] = {
    {"John 3:16 For God so loved the world", "<a href=\"John 3\">John</a> <a href=\"related:John 3:16\">3:16</a>"},
    {"Song of Solomon 2:1 I [am] the rose of Sharon, [and] the lily of the valleys.",
     "<a href=\"Song of Solomon 2\">Song of Solomon</a> <a href=\"related:Song of Solomon 2:1\">2:1</a>"},
    {"1 John 5:7 For there are three that bear record in heaven",
     "<a href=\"1 John 5\">1 John</a> <a href=\"related:1 John 5:7\">5:7</a>"},
    // A string without an address has no links.
    {"", ""},
    {"no address here", ""},
};

TEST(VerseHeadingLinks, LinkTheChapterAndTheVersesCrossReferences) {
    for (const LinksCase& c : VerseStrings) EXPECT_EQ(Links(c.text), c.links) << c.text;
}

TEST(VerseHeadingLinks, EveryVerseOfTheTable) {
    VerseParts parts;
    // Runs through every verse of VerseTable and stops at the first mismatch.
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        // parts is reused, so SplitVerse must overwrite every field it fills.
        SplitVerse(VerseTable[i], parts);
        // The expected links are built from the split parts themselves. This checks how the pair
        // is put together, not how the book names are spelled.
        ASSERT_EQ(VerseHeadingLinks(parts), "<a href=\"" + parts.book + ' ' + parts.chapter + "\">" + parts.book +
                                                "</a> <a href=\"related:" + parts.book + ' ' + parts.chapter +
                                                ':' + parts.verse + "\">" + parts.chapter + ':' + parts.verse +
                                                "</a>");
    }
}

TEST(VerseHeadingLinks, AParallelBookNameLinksUnderTheCanonicalName) {
    std::vector<std::string> names;
    // One made-up name per book, books 1 to BookCount. Index 42 holds book 43.
    for (int b = 1; b <= BookCount; ++b) names.push_back("Liber " + std::to_string(b));
    names[42] = "Johannes";
    const std::string verse = "Johannes 3:16 Denn also hat Gott die Welt geliebt";
    // "Johannes" matches the parallel name at index 42, so the hrefs use "John" while the link
    // text keeps "Johannes".
    EXPECT_EQ(Links(verse, names), "<a href=\"John 3\">Johannes</a> <a href=\"related:John 3:16\">3:16</a>");
    // Without a parallel Bible shown, the name is taken as written.
    EXPECT_EQ(Links(verse), "<a href=\"Johannes 3\">Johannes</a> <a href=\"related:Johannes 3:16\">3:16</a>");
}

TEST(AppendVerseHeadingLinks, AppendsThePartsAsGiven) {
    std::string out = "before ";
    // The parts are written as given: "B&amp;" is not escaped again, and "before " stays in front.
    AppendVerseHeadingLinks(out, "B&amp;", "L", "1", "2");
    EXPECT_EQ(out, "before <a href=\"L 1\">B&amp;</a> <a href=\"related:L 1:2\">1:2</a>");
}

}  // namespace
}  // namespace quillmere
