// Strong's numbers as query terms, alone and with the rest of the query
// language; every hit checked against the tables it must satisfy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/AsciiText.h"
#include "data/Strongs.h"
#include "search/NumberTerms.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using searchtest::ReferenceOf;
using searchtest::Search;

// Dereferences the parse result without checking it, so it is only used with labels that parse.
StrongsCode Code(const char* number) { return *ParseStrongsNumber(number); }

// hits of -1 compares the count with VersesWithNumber for the query's number; any other negative
// value skips the count check, and that case is checked in the next test.
struct NumberCase {
    const char* query;
    int hits;            // -1: as many as the number has verses (first number of the query)
    const char* first;   // reference of the first hit, or nullptr
};

TEST(NumberTerms, CombineWithTheQueryLanguage) {
    const NumberCase cases[] = {
        {"G25", -1, "Matthew 5:43"},
        {"g0025", -1, "Matthew 5:43"},
        {"H7225", -1, "Genesis 1:1"},
        {"G25 book:john", 27, "John 3:16"},
        {"G25 book:jn chapter:3", 3, "John 3:16"},  // 3:16, 3:19, 3:35 ("loveth")
        {"scope:ot G25", 0, nullptr},
        {"G2889 loved", 14, "John 3:16"},  // with the forms of "loved"
        {"loved G2889", 14, "John 3:16"},
        {"\"only begotten\" G3439", 6, "John 1:14"},
        {"G26 -G25", 97, nullptr},
        {"G25 G26", 9, nullptr},
        {"G25 -loved", -2, nullptr},  // checked below
        {"G25 xyzzy", 0, nullptr},
        {"H430 G2316", 0, nullptr},
    };
    for (const NumberCase& c : cases) {
        const std::vector<VerseIndex> hits = Search(c.query, true);
        if (c.hits == -1) {
            // "g0025" is not written the way Code expects, so it is compared with G25. For the
            // other -1 rows, the query is itself a single label.
            EXPECT_EQ(hits.size(), VersesWithNumber(Code(c.query[0] == 'g' ? "G25" : c.query)).size()) << c.query;
        } else if (c.hits >= 0) {
            EXPECT_EQ(static_cast<int>(hits.size()), c.hits) << c.query;
        }
        if (c.first) {
            ASSERT_FALSE(hits.empty()) << c.query;
            EXPECT_EQ(ReferenceOf(hits.front()), c.first) << c.query;
        }
        // Hits from number terms must come in verse order, just as keyword hits do.
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end())) << c.query;
    }
}

TEST(NumberTerms, EveryHitCarriesTheNumbersAndNoneExcluded) {
    // Every hit of "G25 G26" must carry both numbers, and no hit of "G26 -G25" may carry G25.
    const std::vector<VerseIndex> both = Search("G25 G26", true);
    for (const VerseIndex v : both) {
        EXPECT_TRUE(VerseHasNumber(v, Code("G25")) && VerseHasNumber(v, Code("G26"))) << ReferenceOf(v);
    }
    const std::vector<VerseIndex> without = Search("G26 -G25", true);
    for (const VerseIndex v : without) EXPECT_FALSE(VerseHasNumber(v, Code("G25"))) << ReferenceOf(v);
    const std::vector<VerseIndex> notLoved = Search("G25 -loved", true);
    EXPECT_FALSE(notLoved.empty());
    // The verse string is lowered and normalised, then searched for " loved " with spaces around
    // it, so only the whole word counts.
    for (const VerseIndex v : notLoved)
        EXPECT_EQ(std::string(NormaliseSearchText(AsciiLower(VerseTable[v]), true, true)).find(" loved "), std::string::npos)
            << ReferenceOf(v);
}

TEST(NumberTerms, QueryCleanUp) {
    // typed is the query as entered; hasNumber says whether it holds a number term; normalised is
    // the cleaned query, with upper-case prefixes, leading zeros dropped and spaces trimmed and
    // collapsed; lone is the label when the query is one number alone.
    struct Case {
        const char* typed;
        bool hasNumber;
        const char* normalised;
        const char* lone;  // nullptr: not one number alone
    };
    const Case cases[] = {
        {"G25", true, "G25", "G25"},
        {"  h0430\t", true, "H430", "H430"},
        {"love  g26 -g0025 book:john", true, "love G26 -G25 book:john", nullptr},
        {"-G25", true, "-G25", nullptr},
        {"G25 G26", true, "G25 G26", nullptr},
        {"John 3:16", false, "John 3:16", nullptr},
        {"G2717", false, "G2717", nullptr},  // no entry: an ordinary word
        {"g 25", false, "g 25", nullptr},
        {"", false, "", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasNumberTerm(c.typed), c.hasNumber) << c.typed;
        EXPECT_EQ(NormaliseNumberQuery(c.typed), c.normalised) << c.typed;
        const auto lone = LoneNumber(c.typed);
        // A "-" stands for "no lone number" on both sides, so the optional result and the nullable
        // field can be compared in a single check.
        EXPECT_EQ(lone ? StrongsLabel(*lone) : std::string("-"), c.lone ? c.lone : "-") << c.typed;
    }
}

TEST(NumberTerms, FiftyNumberTokensStayWithinTheQuery) {
    std::string query;
    // Sixty tokens, alternately included and excluded, numbered from 25 upward. The parsed counts
    // must stay within MaxQueryTokens, and the search must find nothing.
    for (int i = 0; i < 60; ++i) query += (i % 2 ? "-G" : "G") + std::to_string(25 + i) + " ";
    SearchQuery parsed;
    const std::vector<VerseIndex> hits = Search(parsed, query, searchtest::SettingsWith(true));
    EXPECT_LE(parsed.numberCount + parsed.excludedNumberCount, MaxQueryTokens);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace quillmere
