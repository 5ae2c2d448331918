// The original-word tables: the alignment of the tagged text to our words
// in real verses, the verse counts of numbers checked by an independent
// count over the converted file, the dictionaries, the words of Jesus.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "data/AsciiText.h"
#include "data/Strongs.h"
#include "data/VerseStore.h"

namespace quillmere {
namespace {

VerseIndex VerseOf(std::string_view reference) {
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        const std::string_view s = VerseTable[v];
        if (s.starts_with(reference) && s.size() > reference.size() && s[reference.size()] == ' ') return v;
    }
    return -1;
}

// The words of the verse carrying the number, as the verse writes them.
std::string WordsCarrying(std::string_view reference, std::string_view number) {
    const VerseIndex v = VerseOf(reference);
    const auto code = ParseStrongsNumber(number);
    if (v < 0 || !code) return "?";
    const std::string_view text = VerseTextOf(VerseTable[v]);
    const auto spans = LetterWordSpans(text);
    std::string out;
    for (const int w : WordsWithNumber(v, *code)) {
        if (!out.empty()) out += ' ';
        out += text.substr(spans[static_cast<std::size_t>(w)].begin,
                           spans[static_cast<std::size_t>(w)].end - spans[static_cast<std::size_t>(w)].begin);
    }
    return out;
}

struct AlignmentCase {
    const char* reference;
    const char* number;
    const char* words;  // our words that carry it
};

TEST(StrongsAlignment, TagsLandOnOurOwnWords) {
    const AlignmentCase cases[] = {
        // A phrase tag covers each of its words; the verse opens with a ¶
        // and a red-letter mark in the tagged text.
        {"John 3:16", "G2889", "the world"},
        {"John 3:16", "G3439", "only begotten"},
        {"John 3:16", "G25", "loved"},
        {"John 3:16", "G846", "his him"},
        // Untagged words and supplied words in brackets are passed over.
        {"Genesis 1:1", "H7225", "beginning"},
        {"Genesis 1:2", "H1961", "was"},
        // Names the tagged text writes in parts: one word of ours.
        {"Genesis 12:8", "H1008", "Bethel Bethel"},
        // Readings that differ: the word in the same place takes the tag.
        {"Genesis 25:4", "H28", "Abida"},
        {"1 Corinthians 4:15", "G3807", "instructors"},
        // A psalm title is part of the verse in both texts.
        {"Psalms 3:1", "H4210", "Psalm"},
    };
    for (const AlignmentCase& c : cases)
        EXPECT_EQ(WordsCarrying(c.reference, c.number), c.words) << c.reference << " " << c.number;
}

TEST(StrongsAlignment, WordsOfJesus) {
    const VerseIndex john316 = VerseOf("John 3:16");
    const auto runs = RedWordRuns(john316);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].end, static_cast<int>(LetterWordSpans(VerseTextOf(VerseTable[john316])).size()));
    EXPECT_TRUE(RedWordRuns(VerseOf("Genesis 1:1")).empty());
    EXPECT_TRUE(RedWordRuns(VerseOf("John 3:1")).empty());
    // "Jesus answered and said unto him, Verily..." : red from "Verily".
    const auto john33 = RedWordRuns(VerseOf("John 3:3"));
    ASSERT_EQ(john33.size(), 1u);
    EXPECT_EQ(john33[0].first, 6);
}

// Verses of the converted file whose tagged text has the number, counted
// from the file itself.
int VersesInFile(const std::string& number) {
    std::ifstream in(std::string(QUILLMERE_STRONGS_DIR) + "/kjv-strongs.txt");
    const std::regex tag("\\|([GH0-9,]*,)?" + number + "(,|\\s|$)");
    int count = 0;
    for (std::string line; std::getline(in, line);) count += std::regex_search(line, tag);
    return count;
}

TEST(StrongsCounts, VersesOfANumberAgreeWithTheConvertedFile) {
    for (const char* number : {"G25", "G26", "G3439", "H430", "H7225", "H1008"}) {
        const auto code = ParseStrongsNumber(number);
        ASSERT_TRUE(code) << number;
        const int expected = VersesInFile(number);
        EXPECT_GT(expected, 0) << number;
        EXPECT_EQ(static_cast<int>(VersesWithNumber(*code).size()), expected) << number;
    }
}

TEST(StrongsNumbers, ParseAndLabel) {
    struct Case {
        const char* text;
        const char* label;  // nullptr: no number
    };
    const Case cases[] = {
        {"G25", "G25"}, {"g0025", "G25"}, {"H430", "H430"}, {"h00430", "H430"}, {"H8674", "H8674"},
        {"G5624", "G5624"}, {"G0", nullptr}, {"H8675", nullptr}, {"G5625", nullptr},
        {"G2717", nullptr},  // a number Strong left out
        {"G", nullptr}, {"X25", nullptr}, {"G25a", nullptr}, {"G-25", nullptr}, {"G1234567", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        const auto code = ParseStrongsNumber(c.text);
        if (!c.label) {
            EXPECT_FALSE(code) << c.text;
            continue;
        }
        ASSERT_TRUE(code) << c.text;
        EXPECT_EQ(StrongsLabel(*code), c.label);
    }
}

TEST(StrongsDictionary, EntriesHaveTheirFields) {
    const StrongsEntry g25 = EntryOf(*ParseStrongsNumber("G25"));
    EXPECT_EQ(g25.word, "\xe1\xbc\x80\xce\xb3\xce\xb1\xcf\x80\xce\xac\xcf\x89");  // agapao in Greek letters
    EXPECT_EQ(g25.pronunciation, "ag-ap-ah'-o");
    EXPECT_NE(g25.definition.find("to love"), std::string_view::npos);
    const StrongsEntry h430 = EntryOf(*ParseStrongsNumber("H430"));
    EXPECT_EQ(h430.pronunciation, "el-o-heem'");
    EXPECT_NE(h430.definition.find("H433"), std::string_view::npos);
    EXPECT_TRUE(EntryOf(GreekCodeBase + 2717).word.empty());
    EXPECT_TRUE(EntryOf(0).word.empty());
    EXPECT_TRUE(EntryOf(-5).word.empty());
    EXPECT_TRUE(EntryOf(GreekCodeBase + 99999).word.empty());
}

TEST(StrongsTables, OutOfRangeVersesCarryNothing) {
    EXPECT_TRUE(VerseTags(-1).empty());
    EXPECT_TRUE(VerseTags(VerseCount).empty());
    EXPECT_TRUE(RedWordRuns(VerseCount).empty());
    EXPECT_TRUE(VersesWithNumber(0).empty());
    EXPECT_TRUE(VersesWithNumber(1 << 20).empty());
}

}  // namespace
}  // namespace quillmere
