// Text beyond ASCII: which bytes a query keeps, and the folded forms in which
// book names and words of a parallel Bible are compared.
#include <gtest/gtest.h>

#include "tests/UnicodeLibrary.h"

#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "data/AsciiText.h"
#include "refs/UnicodeText.h"
#include "search/SearchQuery.h"

namespace quillmere {
namespace {

TEST(UnicodeText, FoldingTakesOutCaseAccentsAndNormalForm) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const char* text;
        const char* folded;
    } rows[] = {
        {"Génesis", "genesis"},
        {"GÉNESIS", "genesis"},
        {"Ge\xCC\x81nesis", "genesis"},  // decomposed: e + combining acute
        {"Señor", "senor"},
        {"Sen\xCC\x83or", "senor"},
        {"Straße", "strasse"},
        {"Ἰησοῦς", "ιησουσ"},  // breathing and circumflex dropped, final sigma folded
        {"ΙΗΣΟΥΣ", "ιησουσ"},
        {"בְּרֵאשִׁית", "בראשית"},  // the vowel points go
        {"Иоанн", "иоанн"},
        {"\xEF\xBB\xBFG\xC3\xA9nesis", "genesis"},  // a byte order mark is not seen
        {"pa\xC2\xADlabra", "palabra"},             // nor is a soft hyphen
        {"1 Reyes.", "1 reyes."},  // everything but letters stays
        {"a\xFF" "b\xC3", "a\xFF" "b\xC3"},  // so do bytes that are not UTF-8
        {"", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(FoldCaseAndAccents(r.text), r.folded);
    }
}

TEST(UnicodeText, QueriesKeepOnlyValidLettersBeyondAscii) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const char* text;
        const char* kept;
    } rows[] = {
        {"amó", "amó"},
        {"Sen\xCC\x83or", "Sen\xCC\x83or"},  // combining marks belong to their letters
        {"יוחנן", "יוחנן"},
        {"\xE2\x80\x9Clove\xE2\x80\x9D", "   love   "},  // quotation marks are no letters
        {"\xC2\xA0x", "  x"},                              // no-break space
        {"Jn\xFF" "3", "Jn 3"},
        {"\xC3", " "},                    // cut off
        {"\xC0\xAF", "  "},               // overlong
        {"\xED\xA0\x80", "   "},          // a surrogate
        {"\xD9\xA3", "  "},               // an Arabic-Indic digit
        {"caf\xC3\xA9 \x80", "caf\xC3\xA9  "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        std::string text = r.text;
        KeepLettersBeyondAscii(text);
        EXPECT_EQ(text, r.kept);
    }
    EXPECT_TRUE(HasLetterBeyondAscii("אהבה"));
    EXPECT_TRUE(HasLetterBeyondAscii("3 é"));
    EXPECT_FALSE(HasLetterBeyondAscii("love \xE2\x80\x9C \xFF"));
}

TEST(UnicodeText, LetterBeforeAPosition) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const std::string cyrillic = "Иоанн3";
    EXPECT_TRUE(EndsWithLetterBeyondAscii(cyrillic, cyrillic.size() - 1));
    EXPECT_FALSE(EndsWithLetterBeyondAscii(cyrillic, cyrillic.size() - 2));  // inside the last letter
    EXPECT_FALSE(EndsWithLetterBeyondAscii(cyrillic, cyrillic.size()));      // after the digit
    EXPECT_TRUE(EndsWithLetterBeyondAscii("e\xCC\x81", 3));
    EXPECT_FALSE(EndsWithLetterBeyondAscii("\xE2\x80\x9D", 3));
    EXPECT_FALSE(EndsWithLetterBeyondAscii("\xA9\xA9\xA9\xA9\xA9", 5));
    EXPECT_FALSE(EndsWithLetterBeyondAscii("", 0));
}

TEST(UnicodeText, SearchLettersKnowWhereEachComesFrom) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const std::string text = "Señor, Dios\xCC\x81!";
    std::string out;
    std::vector<std::uint32_t> sources;
    AppendSearchLetters(out, text, &sources);
    EXPECT_EQ(out, "senor  dios ");
    EXPECT_EQ(sources, (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 14}));
    // As NormaliseSearchText: the trailing run stays one space, then the pad.
    EXPECT_EQ(FoldSearchText(text, true, true), " senor dios  ");
    EXPECT_EQ(FoldSearchText("  Amó\xE2\x80\x94todo ", true, false), " amo todo ");
    EXPECT_EQ(FoldSearchText("\xE2\x80\x8F\xD7\x90\xD7\x91 x", true, false), "\xD7\x90\xD7\x91 x");  // a direction mark
}

// Characters that fold longer than they are written ("ŉ", two bytes, is
// "ʼn", three), many of them, then plain text: the folded form grows as it
// must.
TEST(UnicodeText, FoldedTextLongerThanTheText) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    std::string text;
    for (int i = 0; i < 300; ++i) text += "\xC5\x89";
    text += std::string(500, 'x');
    std::string expected;
    for (int i = 0; i < 300; ++i) expected += "\xCA\xBCn";
    expected += std::string(500, 'x');
    std::string out = "keep";
    AppendSearchLetters(out, text);
    EXPECT_EQ(out, "keep" + expected);
    std::vector<std::uint32_t> sources;
    out.clear();
    AppendSearchLetters(out, text, &sources);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(sources.size(), out.size());
}

// On ASCII text the folded form is the form the built-in text is compared
// in, byte for byte: a parallel Bible in plain ASCII is searched as before.
TEST(UnicodeText, AsciiFoldsAsTheBuiltInTextIsCompared) {
    std::string all;
    for (int c = 1; c < 128; ++c) all += static_cast<char>(c);
    std::string out;
    AppendSearchLetters(out, all);
    EXPECT_EQ(out, NormaliseSearchText(AsciiLower(all), false, false));
    for (VerseIndex v = 0; v < VerseCount; v += 7) {
        const std::string_view text = VerseTextOf(VerseTable[v]);
        out.clear();
        AppendSearchLetters(out, text);
        ASSERT_EQ(out, NormaliseSearchText(AsciiLower(text), false, false)) << VerseTable[v];
    }
}

}  // namespace
}  // namespace quillmere
