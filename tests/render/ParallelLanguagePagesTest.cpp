// Pages with a parallel Bible in another language: its book names in
// reference lists and cross-reference queries, its words marked in its
// verses, its cells laid out in the direction of their text.
#include "tests/UnicodeLibrary.h"
#include "RenderFixture.h"
#include "render/CrossReferencePage.h"
#include "render/Highlighting.h"
#include "tests/search/ParallelLanguageBibles.h"

namespace quillmere::test {
namespace {

using langtest::IndexOf;
using langtest::Language;

// Every helper works on the fixture's shared page, range, query and parts; Load replaces the
// parallel Bible, so each test loads its language before it renders.
class ParallelLanguagePages : public RenderFixture {
protected:
    void Load(Language language) { langtest::LoadLanguageBible(parallelBible, language); }

    // The list must be shown first, because LastPageVerses reads the page ShowPage kept; the
    // indexes come back in the order the page holds them.
    std::vector<int> VersesOf(std::string_view reference) {
        RenderReferenceList(page, reference, range, query, parts);
        page.ShowPage();
        return page.LastPageVerses();
    }

    // Renders a cross-reference query and returns the page text without showing it.
    std::string CrossReferencePage(std::string_view q) {
        RenderCrossReferencePage(page, q, range, query, parts);
        return TakePage();
    }

    // The parallel verse "Book c:v" rendered alone, with the terms of the
    // query marked.
    std::string Marked(std::string_view reference, std::string_view terms, bool parallelText = true) {
        // Copied because NormaliseQuery edits the query in place, using the parallel Bible's book
        // names.
        std::string q(terms);
        NormaliseQuery(q, parallelBible.BookNames());
        PrepareKeywordSearch(query, q, preferences, parallelBible);
        // The verse is split with the parallel names, and only its text part is marked;
        // parallelText false marks it the way a built-in verse is marked.
        SplitVerse(parallelBible.Verse(IndexOf(reference)), parts, parallelBible.BookNames());
        return MarkSearchTerms(query, parts.text, KeywordMarksFor(preferences), parallelText);
    }
};

TEST_F(ParallelLanguagePages, ListsMixEnglishAndParallelNames) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    Load(Language::Spanish);
    // The indexes follow the order the references are typed, not book order: Genesis 1:1 comes
    // last.
    const std::vector<int> expected = {IndexOf("John 3:16"), IndexOf("John 3:17"), IndexOf("Acts 2:1"),
                                       IndexOf("Genesis 1:1")};
    EXPECT_EQ(VersesOf("Juan 3:16-17;Hechos 2:1;Genesis 1:1"), expected);
    // Lower case, upper case, an accented form and a comma list all give the same verses as the
    // first list.
    EXPECT_EQ(VersesOf("juan 3:16,17;HECHOS 2:1;génesis 1:1"), expected);
    // A parallel name gives the page of the English one.
    RenderReferenceList(page, "Juan 3:16-18", range, query, parts);
    const std::string spanish = TakePage();
    RenderReferenceList(page, "John 3:16-18", range, query, parts);
    // A parallel name and the English name give the same whole page, not only the same verses.
    EXPECT_EQ(spanish, TakePage());
    page.ShowPage();

    Load(Language::SpanishDecomposed);
    // The SpanishDecomposed Bible still finds names typed as here; Genesis 1:1 is verse index 0.
    EXPECT_EQ(VersesOf("Génesis 1:1;Éxodo 1:1"), (std::vector<int>{0, IndexOf("Exodus 1:1")}));
    Load(Language::Hebrew);
    // A Hebrew name of two words is found as well as a one-word name.
    EXPECT_EQ(VersesOf("יוחנן 3:16;מעשי השליחים 2:1"), (std::vector<int>{IndexOf("John 3:16"), IndexOf("Acts 2:1")}));
}

TEST_F(ParallelLanguagePages, CrossReferencesOfAParallelName) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    Load(Language::Spanish);
    const std::string english = CrossReferencePage("related:John 3:16");
    // Makes sure the English page has real content, so the equalities below do not hold between
    // two empty pages.
    ASSERT_NE(english.find("<h2>God</h2>"), std::string::npos);
    // The parallel name in the related: query, in either case, gives the same page as the English
    // name.
    EXPECT_EQ(CrossReferencePage("related:Juan 3:16"), english);
    EXPECT_EQ(CrossReferencePage("related:juan 3:16"), english);
    Load(Language::Hebrew);
    const std::string hebrew = CrossReferencePage("related:John 3:16");
    // With the Hebrew Bible, the parallel verse's list item carries dir="auto" and shows the
    // Hebrew book name while its links use the English book.
    EXPECT_NE(hebrew.find("<li dir=\"auto\">\"כִּי־כָכָה אָהַב"), std::string::npos);
    EXPECT_NE(hebrew.find("(<a href=\"John 3\">יוֹחָנָן</a> <a href=\"related:John 3:16\">3:16</a>)</li>"),
              std::string::npos);
    EXPECT_EQ(CrossReferencePage("related:יוחנן 3:16"), hebrew);
}

TEST_F(ParallelLanguagePages, WordsOfTheParallelTextAreMarked) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        Language language;
        const char* reference;
        const char* terms;
        const char* marked;  // what the text holds around the first marker
    } rows[] = {
        {Language::Spanish, "John 3:16", "amo", "manera <b>amó</b> Dios"},
        {Language::Spanish, "John 3:16", "AMÓ", "manera <b>amó</b> Dios"},
        {Language::Spanish, "John 3:16", "\"amo dios\"", "manera <b>amó Dios</b> al"},
        {Language::Spanish, "John 3:16", "dios \"amó dios\"", "manera <b>amó <b>Dios</b></b> al"},
        {Language::Spanish, "Luke 2:11", "senor", "el <b>Señor</b>."},
        {Language::Spanish, "Genesis 1:2", "espiritu", "el <b>Espíritu</b> de"},
        {Language::SpanishDecomposed, "John 3:16", "amó", "manera <b>amo\xCC\x81</b> Dios"},
        {Language::SpanishDecomposed, "Luke 2:11", "señor", "el <b>Sen\xCC\x83or</b>."},
        {Language::Hebrew, "John 3:16", "אהב", "כִּי־כָכָה <b>אָהַב</b> הָאֱלֹהִים"},
        {Language::Hebrew, "John 3:16", "העולם", "אֶת־<b>הָעוֹלָם</b> עַד"},
        // A verse of the parallel text that is plain ASCII, a term that is not.
        {Language::Spanish, "John 3:17", "wórld", "into the <b>world</b> to"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.terms);
        Load(r.language);
        const std::string marked = Marked(r.reference, r.terms);
        EXPECT_NE(marked.find(r.marked), std::string::npos) << marked;
    }
    Load(Language::Spanish);
    // Every occurrence, each once.
    EXPECT_EQ(Marked("Genesis 1:2", "haz"), "Y la tierra estaba desordenada y vacía, y las tinieblas estaban sobre la "
                                            "<b>haz</b> del abismo, y el Espíritu de Dios se movía sobre la <b>haz</b> "
                                            "de las aguas.");
    // Only whole words; nothing with highlighting off; built-in verses as before.
    EXPECT_EQ(Marked("John 3:16", "am").find("<b>"), std::string::npos);
    preferences.highlighting = false;
    EXPECT_EQ(Marked("John 3:16", "amo").find("<b>"), std::string::npos);
    preferences.highlighting = true;
    // The same term in the same verse, marked as built-in text, gets no marker, so the accent
    // folding above applies to parallel text only.
    EXPECT_EQ(Marked("John 3:16", "amo", false).find("<b>"), std::string::npos);
}

// Marking text of any bytes inserts the markers and changes nothing else.
TEST_F(ParallelLanguagePages, MarkingTextOfAnyBytesKeepsTheText) {
    Load(Language::Spanish);
    // Random texts are drawn from these pieces; none of them is or can form <b> or </b>, so after
    // marking any such string is a marker.
    const char* const pieces[] = {"a",        "o",        "O",    " ",        ",",        "\xC3\xB3", "o\xCC\x81",
                                  "\xCC\x81", "\xC5\x89", "\xFF", "\xC3",     "\x80",     "\xD7\x90", "\xD6\xB8",
                                  "&#60;",    "[",        "]",    "\xE2\x80\x94", "\xF0\x9D\x90\x80"};
    const char* const queries[] = {"ao", "\"o a\"", "\xC3\xB3 a", "\"a \xC3\xB3\" o", "\xD7\x90"};
    // A fixed seed draws the same texts on every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Each draw returns 15 bits of the state, a number from 0 to 32767.
        return (seed >> 16) & 0x7FFF;
    };
    for (const char* terms : queries) {
        std::string q = terms;
        NormaliseQuery(q, parallelBible.BookNames());
        PrepareKeywordSearch(query, q, preferences, parallelBible);
        for (int round = 0; round < 300; ++round) {
            std::string text;
            // Each text holds 0 to 39 pieces, so the empty text is covered too.
            const int length = static_cast<int>(next() % 40);
            for (int k = 0; k < length; ++k) text += pieces[next() % std::size(pieces)];
            std::string marked = MarkSearchTerms(query, text, KeywordMarksFor(preferences), true);
            // Every marker is erased and the search goes on from the same position, since erase
            // moves the rest of the text there; what is left must be the input exactly.
            for (const std::string_view marker : {"<b>", "</b>"}) {
                for (std::size_t p = marked.find(marker); p != std::string::npos; p = marked.find(marker, p))
                    marked.erase(p, marker.size());
            }
            ASSERT_EQ(marked, text) << terms;
        }
    }
}

TEST_F(ParallelLanguagePages, ParallelCellsTakeTheirDirectionFromTheText) {
    Load(Language::Hebrew);
    // The cell tag is built from the preferences; with the default page font, Georgia leads the
    // font list.
    const std::string cell = ParallelCellOpen(preferences);
    EXPECT_EQ(cell,
              "<td valign=\"top\" dir=\"auto\" style=\"font-family:'Georgia','Noto Serif','DejaVu Serif','Times New "
              "Roman',serif\">");
    RenderReferenceList(page, "John 3:16", range, query, parts);
    const std::string html = TakePage();
    // The English cell keeps the plain top-aligned tag; only the parallel cell carries the
    // direction and the fonts.
    EXPECT_TRUE(html.starts_with("<td valign=\"top\"><a href=\"John 3\">John</a>")) << html;
    EXPECT_NE(html.find("</td>" + cell + "<a href=\"John 3\">יוֹחָנָן</a> <a href=\"related:John 3:16\">3:16</a> כִּי"),
              std::string::npos)
        << html;

    // The page font comes first, as text that cannot leave its quotes.
    preferences.fontName = "Noto Sans Hebrew";
    EXPECT_TRUE(ParallelCellOpen(preferences).find("font-family:'Noto Sans Hebrew','Noto Serif'") != std::string::npos);
    preferences.fontName = "Evil'\";}<b>";
    // Quotes, semicolons, braces, angle brackets and the slash are dropped from the name:
    // "Evil'\";}<b>" becomes Evilb, which stays inside its single quotes.
    EXPECT_TRUE(ParallelCellOpen(preferences).find("font-family:'Evilb','Noto Serif'") != std::string::npos);
    preferences.fontName = "";
    // An empty font name adds no empty entry; the list starts at Noto Serif.
    EXPECT_TRUE(ParallelCellOpen(preferences).find("font-family:'Noto Serif'") != std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
