// The verse check and the candidate intersection take shortcuts; these
// tests hold them against the plain procedures on the whole Bible and on
// made-up texts that provoke the corner cases.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/WordIndex.h"
#include "refs/BookNames.h"
#include "search/Candidates.h"
#include "search/KeywordSearch.h"
#include "tests/search/VerseChecks.h"
#include "search/SearchQuery.h"
#include "search/VerseMatcher.h"
#include "tests/search/PlainVerseCheck.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using plaincheck::PlainVerseMatches;
using searchtest::NoParallelBible;
using searchtest::PreferencesWith;
using searchtest::SettingsWith;

const char* const trickyQueries[] = {
    "love",
    "the",
    "lov",
    "LORD god",
    "god\"s",                    // the term "god s"
    "\"in the beginning\"",
    "\"void and darkness\"",
    "wine \"-strong drink\"",
    "\"love one another\" -love",
    "3",                         // a single space
    "love  joy",                 // an empty term between them
    "x -",                       // an empty exclusion
    "\" love\"",                 // an empty phrase and "love "
    "-\"strong drink\"",
    ".a",                        // " a": the first word after leading punctuation
    "psalm.",                    // "psalm "
    "a",
    "s",
    "e",
    "ness",
    "thing -the",
    "scope:minor the",
    "scope:foo the",
    "book:john chapter:3 the -loved",
    "book:1 john the",
    "amen \"the end\"",
    "the and of that to in he the and unto zorblat",  // checked rarest first, repeats once
    "love loved loving -love",
};

const char* const madeUpTexts[] = {
    "",
    " ",
    "...",
    ".",
    "<<A Psalm of David.>> LORD",
    "LOVE.",
    "love",
    "x\xff love \xc3\xa9",
    "a  b",
    "god's love",
    "strong drink, wine",
    "The END",
    "123",
    "thing",
    "ness",
};

TEST(VerseCheck, SameAsThePlainCheckOnEveryVerse) {
    SearchQuery q;
    for (const bool extensive : {false, true}) {
        for (const char* query : trickyQueries) {
            SCOPED_TRACE(std::string(query) + (extensive ? " (word forms)" : ""));
            PrepareKeywordSearch(q, query, PreferencesWith(extensive), NoParallelBible());
            // One matcher for all verses, as in a search, with what it keeps
            // from one verse to the next.
            VerseMatcher matcher(q, extensive);
            int differences = 0;
            for (VerseIndex v = 0; v < VerseCount; ++v) {
                const std::string_view s = VerseTable[v];
                if (matcher.Matches(VerseTextOf(s), s) != PlainVerseMatches(q, VerseTextOf(s), s, extensive)) {
                    ADD_FAILURE() << s;
                    if (++differences == 3) break;
                }
            }
            for (const char* text : madeUpTexts) {
                for (const char* verse : {"John 3:16 x", "Hosea 1:1 x"}) {
                    EXPECT_EQ(VerseMatches(q, text, verse, extensive), PlainVerseMatches(q, text, verse, extensive))
                        << "text '" << text << "' verse " << verse;
                }
            }
        }
    }
}

TEST(VerseCheck, CornerCasesOfTheNormalForm) {
    const struct {
        const char* query;
        const char* text;
        bool matches;
    } rows[] = {
        {"3", "123", true},                  // both normalise to a lone space
        {"3", "in the beginning", false},
        {".a", "<<A Psalm>>", true},         // " a" after the leading space
        {".a", "a Psalm", false},
        {"psalm.", "psalm", false},          // "psalm " needs a second space
        {"love  joy", "love joy.", true},    // the empty term finds the final "  "
        {"love  joy", "love joy", false},
        {"god\"s", "God's love", true},
        {"god\"s", "God is love", false},
    };
    SearchQuery q;
    for (const auto& r : rows) {
        PrepareKeywordSearch(q, r.query, PreferencesWith(false), NoParallelBible());
        EXPECT_EQ(VerseMatches(q, r.text, "John 1:1 x", false), r.matches) << r.query << " / " << r.text;
    }
}

// The walk of the shorter list (of the entry's list when both are equally
// long), group by group, keeping what the other contains.
std::string PlainIntersection(std::string_view candidates, std::string_view list) {
    const bool listShorter = list.size() <= candidates.size();
    const std::string_view walked = listShorter ? list : candidates;
    const std::string_view other = listShorter ? candidates : list;
    std::string out;
    for (std::size_t p = 0; p + GroupWidth <= walked.size(); p += GroupWidth) {
        if (ListHasGroup(other, walked.substr(p, GroupWidth))) out += walked.substr(p, GroupWidth);
    }
    return out;
}

std::string RandomList(std::mt19937& random, int count, int maxVerse, bool sorted) {
    std::vector<VerseIndex> verses;
    std::uniform_int_distribution<VerseIndex> pick(0, maxVerse);
    for (int i = 0; i < count; ++i) verses.push_back(pick(random));
    if (sorted) {
        std::sort(verses.begin(), verses.end());
        verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    }
    std::string list;
    for (const VerseIndex v : verses) AppendFormatted(list, v);
    return list;
}

TEST(VerseCheck, IntersectionSameAsThePlainWalk) {
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        const bool sortedA = round % 4 != 3;
        const bool sortedB = round % 5 != 4;
        const std::string a = RandomList(random, round % 37, 60, sortedA);
        const std::string b = RandomList(random, round % 23, 60, sortedB);
        ASSERT_EQ(IntersectVerseLists(a, b), PlainIntersection(a, b)) << a << " / " << b;
        ASSERT_EQ(IntersectVerseLists(b, a), PlainIntersection(b, a)) << b << " / " << a;
    }
    // Equally long lists: the order of the entry's list (the second) wins.
    EXPECT_EQ(IntersectVerseLists("0000200001", "0000100002"), "0000100002");
    const std::string_view god = EntryVerseList(*FindWordEntry("god"));
    const std::string_view love = EntryVerseList(*FindWordEntry("love"));
    EXPECT_EQ(IntersectVerseLists(god, love), PlainIntersection(god, love));
}

}  // namespace
}  // namespace quillmere
