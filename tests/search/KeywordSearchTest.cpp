/*
 * Tests keyword search over the built-in verse text. The first tests check hit counts and first
 * hits for whole queries, with phrases, exclusions, book, chapter and scope restrictions, and word
 * forms on or off. Later tests isolate parts of the work: the candidate lists PrepareKeywordSearch
 * builds from the word index, the per-verse check VerseMatches, and the scope, book and chapter
 * tests on verse strings. RunKeywordSearch is tested last, including how it delivers hits through
 * a callback. A candidate list is a string of fixed-width groups, GroupWidth bytes each, one verse
 * per group.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/Scopes.h"
#include "data/WordIndex.h"
#include "refs/BookNames.h"
#include "search/Candidates.h"
#include "search/KeywordSearch.h"
#include "tests/search/VerseChecks.h"
#include "search/SearchQuery.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using searchtest::ReferenceOf;
using searchtest::Search;
using searchtest::NoParallelBible;
using searchtest::PreferencesWith;
using searchtest::SettingsWith;

// One expected result: the query as typed, whether word forms are on, the hit count, and
// optionally the reference the first hit must have.
struct CountCase {
    const char* query;
    bool extensive;
    int hits;
    const char* first;  // reference of the first hit, or nullptr
};

// Every count holds for this printing as for the Pure Cambridge Edition.
const CountCase countCases[] = {
    {"love", false, 281, nullptr},
    {"love joy", false, 8, "Psalms 5:11"},
    {"faith -works", false, 216, nullptr},
    {"\"in the beginning\"", false, 17, "Genesis 1:1"},
    {"the", false, 24127, nullptr},
    {"ruth", false, 13, nullptr},
    {"book:john love", false, 19, nullptr},
    {"chapter:3 book:john love", false, 0, nullptr},
    {"believe saved", false, 5, nullptr},
    {"believe saved -devil", false, 4, nullptr},
    {"\"beloved building\"", false, 1, "Jude 1:20"},
    {"book:john eternal life", false, 9, nullptr},
    {"eternal life book:jn chapter:3", false, 1, "John 3:15"},
    {"believe saved", true, 12, nullptr},
    {"believe saved -devil", true, 11, nullptr},
    {"scope:minor the", false, 920, "Hosea 1:1"},
    {"scope:minor love", false, 11, nullptr},
    {"scope:ot preach brokenhearted", false, 1, "Isaiah 61:1"},
    {"scope:nt preach brokenhearted", false, 1, "Luke 4:18"},
    {"scope:foo love", false, 0, nullptr},
    {"-love", false, 0, nullptr},
    {"3", false, 0, nullptr},
    // Word forms.
    {"love", true, 415, nullptr},
    {"loved", true, 415, nullptr},
    {"loving", true, 415, nullptr},
    {"believe", true, 285, nullptr},
    {"blessed", true, 453, nullptr},
    {"bless", true, 117, nullptr},
    {"righteousness", true, 508, nullptr},
    {"dyed", true, 13, nullptr},
    {"goes", true, 1597, nullptr},
    {"the", true, 24238, nullptr},
    {"happiness", true, 0, nullptr},
    {"love -hate", true, 397, nullptr},
    {"\"love one another\"", true, 12, nullptr},
};

TEST(KeywordSearch, CountsAndFirstHits) {
    for (const CountCase& c : countCases) {
        SCOPED_TRACE(std::string(c.query) + (c.extensive ? " (word forms)" : ""));
        SearchQuery query;
        // This Search overload fills the SearchQuery it is given, so the parsed state, such as
        // anyVerseMatched, can be checked afterwards.
        const std::vector<VerseIndex> hits = Search(query, c.query, SettingsWith(c.extensive));
        EXPECT_EQ(static_cast<int>(hits.size()), c.hits);
        EXPECT_EQ(query.anyVerseMatched, c.hits > 0);
        // The first pass delivers ascending verses, each once.
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), std::less_equal<>()));
        if (c.first && !hits.empty()) {
            EXPECT_EQ(ReferenceOf(hits.front()), c.first);
        }
    }
}

TEST(KeywordSearch, CandidateStep) {
    // For each query: whether a candidate list was built, and how many groups it holds. Queries
    // made only of unindexed or excluded words build none.
    const struct {
        const char* query;
        bool extensive;
        bool valid;
        int count;
    } rows[] = {
        {"love", false, true, 281},
        {"faith -works", false, true, 231},
        {"\"in the beginning\"", false, false, 0},  // "in" is not indexed
        {"\"in the beginning\" god", false, true, 3893},
        {"the", false, false, 0},
        {"ruth", false, true, 13},  // the last word of its bucket
        {"book:john love", false, true, 281},
        {"-love", false, false, 0},
        {"love", true, true, 415},
        {"\"love one another\"", true, true, 415},
        {"goes", true, false, 0},  // not itself an index word
        {"love goes", true, false, 0},
        {"the", true, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        SearchQuery query;
        PrepareKeywordSearch(query, r.query, PreferencesWith(r.extensive), NoParallelBible());
        EXPECT_EQ(query.candidatesValid, r.valid);
        EXPECT_EQ(query.candidateCount, r.count);
        // The list holds exactly count groups of GroupWidth bytes each, with no separators.
        EXPECT_EQ(query.candidates.size(), static_cast<std::size_t>(r.count) * GroupWidth);
        // GroupVerse reads group k, and each group must name a later verse than the one before it.
        for (int k = 1; k < query.candidateCount; ++k) {
            ASSERT_LT(GroupVerse(query.candidates, k - 1), GroupVerse(query.candidates, k));
        }
    }
}

// The groups both lists hold, ascending.
std::string CommonVerses(std::string_view a, std::string_view b) {
    // Keeps the groups of a that b also holds, in the order of a. Since a is ascending, so is the
    // result.
    std::string out;
    for (int k = 0; k < GroupCount(a); ++k) {
        if (ListHasGroup(b, a.substr(k * GroupWidth, GroupWidth))) out += a.substr(k * GroupWidth, GroupWidth);
    }
    return out;
}

// With the setting off, a term that is not indexed leaves the candidates
// alone; with word forms, a term that is no index word empties them. Either
// way an empty list is invalid, and the next term starts a new one.
TEST(KeywordSearch, CandidatesAcrossTerms) {
    // Raw index entries for the two words, against their lists across all word forms (415 groups
    // for love).
    const std::string love(EntryVerseList(*FindWordEntry("love")));
    const std::string joy(EntryVerseList(*FindWordEntry("joy")));
    const std::string loveForms = FormVerseList("love");
    const std::string joyForms = FormVerseList("joy");
    ASSERT_EQ(GroupCount(loveForms), 415);
    // Expected candidate strings. For "abaddon love" the two lists share no verse, so the list
    // empties. In "abaddon love joy" that empty list is dropped and joy starts a new one, leaving
    // joy's list.
    const struct {
        const char* query;
        bool extensive;
        std::string expected;
    } rows[] = {
        {"love the", false, love},
        {"the love", false, love},
        {"love zzzz", false, love},
        {"love joy", false, CommonVerses(love, joy)},
        {"abaddon love", false, ""},
        {"abaddon love joy", false, joy},
        {"love goes", true, ""},
        {"goes love joy", true, CommonVerses(loveForms, joyForms)},
        {"abaddon love joy", true, joyForms},
        {"loved -love joy", true, CommonVerses(loveForms, joyForms)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.query) + (r.extensive ? " (word forms)" : ""));
        SearchQuery query;
        PrepareKeywordSearch(query, r.query, PreferencesWith(r.extensive), NoParallelBible());
        EXPECT_EQ(query.candidates, r.expected);
        // A list is valid exactly when it is non-empty, and the count always agrees with the
        // list's length.
        EXPECT_EQ(query.candidatesValid, !r.expected.empty());
        EXPECT_EQ(query.candidateCount, GroupCount(r.expected));
    }
}

TEST(KeywordSearch, WholeWordsPhrasesAndCase) {
    SearchQuery query;
    const Preferences off = PreferencesWith(false);
    // The full verse string, reference included, and its text alone. VerseMatches is given both.
    const std::string_view genesis12 = VerseTable[1];
    const std::string_view text = VerseTextOf(genesis12);
    // A phrase must appear as consecutive whole words, in any case. A quoted phrase with a leading
    // minus excludes that phrase: the verse holds "moved upon" but not "upon moved". "spiritual"
    // is absent even though "Spirit" is present.
    const struct {
        const char* query;
        bool matches;
    } rows[] = {
        {"\"void and darkness\"", true},
        {"\"darkness was upon the face\"", true},
        {"\"DARKNESS Was upon\"", true},
        {"\"darkness upon\"", false},
        {"Spirit", true},
        {"spiri", false},
        {"form void -moved", false},
        {"form void \"-moved upon\"", false},
        {"form void \"-upon moved\"", true},
        {"form -spiritual", true},
    };
    // One SearchQuery is reused for every row, so each PrepareKeywordSearch call must clear what
    // the previous row left behind.
    for (const auto& r : rows) {
        PrepareKeywordSearch(query, r.query, off, NoParallelBible());
        EXPECT_EQ(VerseMatches(query, text, genesis12, false), r.matches) << r.query;
    }
    // "love" is not found in "loved" or "beloved".
    PrepareKeywordSearch(query, "love", off, NoParallelBible());
    // Matching is by whole word, so longer words that contain the term do not count.
    EXPECT_FALSE(VerseMatches(query, "and he loved the beloved", "John 1:1 and he loved the beloved", false));
    // Brackets act as word boundaries, and case is ignored.
    EXPECT_TRUE(VerseMatches(query, "[Love] is", "John 1:1 [Love] is", false));
}

TEST(KeywordSearch, RestrictionsOfTheVerseString) {
    SearchQuery query;
    // A scope code stands for a list of book names framed by commas. A verse is in scope only when
    // its whole book name appears in that list, and an unknown code matches nothing.
    query.scope = "GENERALEPISTLES";
    EXPECT_TRUE(InScope(query, "Hebrews 1:1 God"));
    EXPECT_TRUE(InScope(query, "1 John 1:1 That"));
    query.scope = "PAUL";
    EXPECT_FALSE(InScope(query, "Hebrews 1:1 God"));
    EXPECT_TRUE(InScope(query, "2 Timothy 1:1 Paul"));
    EXPECT_FALSE(InScope(query, "Timothy 1:1 Paul"));  // the whole name, framed by commas
    query.scope = "foo";
    EXPECT_FALSE(InScope(query, "Genesis 1:1 In"));

    // The book must match in full, so "1 John" is not John. The chapter is compared as the string
    // written, so "03" does not match 3.
    query.book = "John";
    EXPECT_TRUE(InBook(query, "John 3:16 For"));
    EXPECT_FALSE(InBook(query, "1 John 3:16 Hereby"));
    query.chapter = "3";
    EXPECT_TRUE(InChapter(query, "John 3:16 For"));
    EXPECT_FALSE(InChapter(query, "John 13:16 Verily"));
    query.chapter = "03";
    EXPECT_FALSE(InChapter(query, "John 3:16 For"));

    // A chapter counts only with a book.
    EXPECT_EQ(Search("chapter:3 love", false).size(), 281u);
    EXPECT_TRUE(Search("chapter:03 book:john love", false).empty());
}

TEST(KeywordSearch, RestrictedHitsLieInTheirBooks) {
    // Each row names the scope and book that every hit must lie in. The expected count is worked
    // out from the unrestricted hits.
    const struct {
        const char* query;
        const char* scope;  // scope code, or nullptr
        const char* book;   // canonical book, or nullptr
    } rows[] = {
        {"book:john love", nullptr, "John"},
        {"book:1 john love", nullptr, "1 John"},
        {"book:\"song of solomon\" love", nullptr, "Song of Solomon"},
        {"scope:minor love", "MINORPROPHET", nullptr},
        {"scope:minor the", "MINORPROPHET", nullptr},
        {"scope:general epistles the", "GENERALEPISTLES", nullptr},
        {"scope:paul faith", "PAUL", nullptr},
        // The book wins over the scope for the range; both are tested.
        {"scope:nt book:genesis the", "NT", "Genesis"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        const std::vector<VerseIndex> hits = Search(r.query, false);
        const std::string_view query = r.query;
        // The unrestricted query is the last word of the query, after its last space: "love" from
        // "book:john love".
        const std::vector<VerseIndex> unrestricted = Search(query.substr(query.rfind(' ') + 1), false);
        std::size_t expected = 0;
        for (const VerseIndex v : unrestricted) {
            const std::string_view book = SplitVerseString(VerseTable[v]).book;
            // Framing the book name with commas stops "John" from matching inside "1 John".
            const bool inScope = !r.scope || ScopeBookList(r.scope).find("," + std::string(book) + ",") != std::string_view::npos;
            const bool inBook = !r.book || book == r.book;
            expected += inScope && inBook;
        }
        EXPECT_EQ(hits.size(), expected);
        for (const VerseIndex v : hits) {
            const std::string_view book = SplitVerseString(VerseTable[v]).book;
            if (r.book) {
                EXPECT_EQ(book, r.book);
            }
            if (r.scope) {
                EXPECT_NE(ScopeBookList(r.scope).find("," + std::string(book) + ","), std::string_view::npos);
            }
        }
    }
    // Genesis lies outside the NT scope, so applying both restrictions leaves nothing.
    EXPECT_TRUE(Search("scope:nt book:genesis the", false).empty());
}

TEST(KeywordSearch, HitsAreDeliveredOneAtATime) {
    SearchQuery query;
    const Preferences preferences = PreferencesWith(false);
    PrepareKeywordSearch(query, "love joy", preferences, NoParallelBible());
    std::vector<bool> seenFlag;
    // Records the flag at each delivery. All eight entries being true shows the flag is already
    // set when the first hit reaches the callback.
    RunKeywordSearch(query, preferences, NoParallelBible(), [&](VerseIndex) { seenFlag.push_back(query.anyVerseMatched); });
    EXPECT_EQ(seenFlag, std::vector<bool>(8, true));

    // A search that finds nothing leaves the flag alone.
    PrepareKeywordSearch(query, "happiness", PreferencesWith(true), NoParallelBible());
    // The callback must never run; it fails the test if it does.
    RunKeywordSearch(query, PreferencesWith(true), NoParallelBible(), [](VerseIndex) { FAIL(); });
    EXPECT_FALSE(query.anyVerseMatched);
}

// The setting is read at each use: the candidates follow the setting at
// parse time, the verse check the setting at search time.
TEST(KeywordSearch, SettingIsReadAtEachUse) {
    SearchQuery query;
    PrepareKeywordSearch(query, "love", PreferencesWith(false), NoParallelBible());
    std::vector<VerseIndex> hits;
    RunKeywordSearch(query, PreferencesWith(true), NoParallelBible(), [&](VerseIndex v) { hits.push_back(v); });
    EXPECT_EQ(hits.size(), 281u);  // the 281 candidates, all hits with word forms too

    // Parsed with word forms, so the candidates are the 415 verses of any form; the verse check
    // without forms then keeps only verses holding "love" itself.
    PrepareKeywordSearch(query, "love", PreferencesWith(true), NoParallelBible());
    hits.clear();
    RunKeywordSearch(query, PreferencesWith(false), NoParallelBible(), [&](VerseIndex v) { hits.push_back(v); });
    EXPECT_EQ(hits.size(), 281u);  // 415 candidates, of which 281 hold "love"
}

// A hand-built state whose candidate string and count disagree. Running it must neither read past
// the list nor deliver a hit.
TEST(KeywordSearch, BadQueryStatesDoNotCrash) {
    SearchQuery query;
    query.termCount = 1;
    query.terms[0] = "love";
    query.candidates = "99999000x1";
    query.candidateCount = 7;  // more than the list holds
    query.candidatesValid = true;
    std::vector<VerseIndex> hits;
    RunKeywordSearch(query, PreferencesWith(false), NoParallelBible(), [&](VerseIndex v) { hits.push_back(v); });
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace quillmere
