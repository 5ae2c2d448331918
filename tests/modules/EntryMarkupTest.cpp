// Module markup reduced to the pieces a page shows.
#include <gtest/gtest.h>

#include "modules/Modules.h"

namespace quillmere::test {
namespace {

// The pieces written out compactly: text as is, marks in brackets.
std::string Shape(const std::vector<EntryPiece>& pieces) {
    // Each piece is appended in order, text verbatim and every mark as a bracketed token, so a
    // whole entry compares as one string; for example, bold "Verses 1-8" followed by " and"
    // becomes "[b]Verses 1-8[/b] and".
    std::string out;
    for (const EntryPiece& p : pieces) {
        switch (p.kind) {
            case EntryPiece::Kind::Text: out += p.text; break;
            case EntryPiece::Kind::Break: out += "[br]"; break;
            case EntryPiece::Kind::Paragraph: out += "[p]"; break;
            case EntryPiece::Kind::BoldOpen: out += "[b]"; break;
            case EntryPiece::Kind::BoldClose: out += "[/b]"; break;
            case EntryPiece::Kind::ItalicOpen: out += "[i]"; break;
            case EntryPiece::Kind::ItalicClose: out += "[/i]"; break;
            // A reference shows its target first and its words second, so "[Genesis 1:1|Ge 1:1]"
            // checks both the resolved passage and the text the page displays.
            case EntryPiece::Kind::Reference: out += "[" + p.target + "|" + p.text + "]"; break;
        }
    }
    return out;
}

// Table-driven: each case feeds its markup and title flag to EntryPieces and compares the
// resulting Shape against the expected string.
TEST(EntryMarkupTest, MarkupBecomesThePiecesAPageShows) {
    struct Case {
        const char* name;
        const char* markup;
        // False reads markup as verse text, where titles are dropped; true reads it as a
        // commentary entry, where a title becomes a bold line followed by a break.
        bool keepTitles;
        const char* shape;
    };
    const Case cases[] = {
        {"words of a verse with lemmas", R"(<w lemma="strong:G1063">Porque</w> <w lemma="strong:G3779">de tal</w>)",
         false, "Porque de tal"},
        {"notes are left out, nested too", "a <note type=\"x\">b<note>c</note>d</note>e", false, "a e"},
        {"a note between two words leaves a blank",
         R"(only born</q><note placement="foot">The phrase</note><q marker=""><w lemma="strong:G5207">Son</w>, that)",
         false, "only born Son, that"},
        {"a note before punctuation or a blank leaves none", "world<note>n</note>, the<note>m</note> end", false,
         "world, the end"},
        {"titles left out of verse text", "<title type=\"psalm\">A Psalm</title>Praise", false, "Praise"},
        {"titles kept in entries as bold lines", "<title>Chapter 3</title>Text", true, "[b]Chapter 3[/b][br]Text"},
        {"bold and italic", R"(<hi type="bold">Verses 1-8</hi> and <hi type="italic">so</hi>)", true,
         "[b]Verses 1-8[/b] and [i]so[/i]"},
        {"a hi that marks nothing closes nothing", R"(<hi type="super">x</hi><b>y</b>)", true, "x[b]y[/b]"},
        {"a reference to one verse", R"(see <reference osisRef="Gen.1.1">Ge 1:1</reference>.)", true,
         "see [Genesis 1:1|Ge 1:1]."},
        {"a range in one chapter", R"(<reference osisRef="John.3.14-John.3.16">vv</reference>)", true,
         "[John 3:14-16|vv]"},
        {"a range across chapters", R"(<reference osisRef="Bible:Matt.5.1-Matt.7.29">SM</reference>)", true,
         "[Matthew 5:1-7:29|SM]"},
        {"an empty reference element is nothing", R"(<reference osisRef="Gen.1.1"/>x)", true, "x"},
        {"a reference without words shows its passage", R"(<reference osisRef="Ps.23">  </reference>)", true,
         "[Psalms 23|Psalms 23]"},
        {"ThML passages", R"(<scripRef passage="Ro 8:28">Rom. viii. 28</scripRef>)", true,
         "[Ro 8:28|Rom. viii. 28]"},
        {"an unknown book is no link", R"(<reference osisRef="Tob.1.1">Tob 1</reference>)", true, "Tob 1"},
        {"entities", "a &amp; b &lt;c&gt; &#233; &#x263A; &bogus; &", true, "a & b <c> \xC3\xA9 \xE2\x98\xBA &bogus; &"},
        {"paragraphs and breaks do not pile up, nor lead or trail",
         R"(<div type="x-p" sID="1"/><p>one<lb/><lb/><p/>two<lb/>)", true, "one[p]two"},
        // Matthew Henry's entries: milestones and the start and end marks of
        // nested blocks, with blanks between them, around every heading.
        {"empty and nested blocks around a heading make one paragraph",
         R"(<div type="x-milestone" subType="x-preverse" sID="pv1"/><div sID="g1" type="x-p"/> )"
         R"(<div type="x-milestone" subType="x-preverse" eID="pv1"/><hi type="bold">Verses 1-8</hi> )"
         R"(<div eID="g1" type="x-p"/> <div sID="g2" type="introduction"/> <div sID="g3" type="x-p"/> )"
         R"(Nicodemus came.  <div eID="g3" type="x-p"/> <div eID="g2" type="introduction"/>)",
         true, "[b]Verses 1-8[/b][p] Nicodemus came.  "},
        {"empty blocks, lines and list items between titles",
         R"(<title>Chapter 3</title> <div type="x-p" sID="a"/> <div type="x-p" eID="a"/> <div type="x-p" sID="b"/> )"
         R"(<lg> <l> </l> </lg> <div type="x-p" eID="b"/><title>Chapter Outline</title> <list> )"
         R"(<item> Christ's discourse.(1-21) </item> <item> </item> </list>)",
         true, "[b]Chapter 3[/b][p][b]Chapter Outline[/b][p] Christ's discourse.(1-21)  "},
        {"a broken tag ends the entry", "good <hi type=\"bold\">bold", true, "good [b]bold[/b]"},
        {"an unclosed tag at the end", "text <hi", true, "text "},
        {"closes without opens are dropped", "</hi>a</reference></title>", false, "a"},
    };
    // SCOPED_TRACE labels any failure with the case's name. EXPECT_EQ lets the loop continue, so a
    // single run reports every case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shape(EntryPieces(c.markup, c.keepTitles)), c.shape);
    }
}

// Leading and trailing blanks are dropped, and runs of blanks, the newline and the line break each
// become one blank. The note leaves nothing behind, and the reference contributes its words
// "created" rather than its target.
TEST(EntryMarkupTest, PlainTextJoinsTextAndReferencesWithSingleBlanks) {
    const auto pieces = EntryPieces("  In the\n beginning <note>n</note><lb/>God  <reference osisRef=\"Gen.1.1\">created</reference> ", false);
    EXPECT_EQ(PlainText(pieces), "In the beginning God created");
    // An entry made only of a note has no pieces worth showing, so its plain text is empty rather
    // than a blank.
    EXPECT_EQ(PlainText(EntryPieces("<note>only a note</note>", false)), "");
}

}  // namespace
}  // namespace quillmere::test
