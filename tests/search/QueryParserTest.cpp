/*
 * Tests the query parser: PrepareKeywordSearch sorts a typed query into terms, exclusions, phrase
 * flags and scope, book and chapter restrictions; SplitQueryTokens does the tokenising on its own;
 * NormaliseSearchText does the text clean-up that terms and verses share. Each test builds a fresh
 * SearchQuery and compares its fixed-size arrays, cut to their counts, with expected vectors. One
 * test reuses a query object to check that preparing again resets every field. No test here loads
 * a parallel Bible or uses word forms, apart from the reset test, which turns word forms on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/WordIndex.h"
#include "search/SearchQuery.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using searchtest::NoParallelBible;
using searchtest::PreferencesWith;
using searchtest::SettingsWith;
using Strings = std::vector<std::string>;

// Only the first termCount slots hold terms; Classification checks that the slots after them are
// empty.
Strings TermsOf(const SearchQuery& q) { return Strings(q.terms.begin(), q.terms.begin() + q.termCount); }
Strings ExclusionsOf(const SearchQuery& q) {
    return Strings(q.exclusions.begin(), q.exclusions.begin() + q.exclusionCount);
}
// The count is passed in because the same helper reads term flags and exclusion flags, which have
// different counts.
std::vector<bool> PhraseFlags(const std::array<bool, MaxQueryTokens>& flags, int count) {
    return std::vector<bool>(flags.begin(), flags.begin() + count);
}

// Empty strings mean "no restriction". Scope holds a canonical key such as "OT" or "MAJORPROPHET",
// or the typed text when nothing matches. Book holds the canonical name, or the lower-cased lookup
// key when no book matches.
struct ParseCase {
    const char* query;
    Strings terms;
    std::vector<bool> termIsPhrase;
    Strings exclusions;
    std::vector<bool> exclusionIsPhrase;
    const char* scope;
    const char* book;
    const char* chapter;
};

// Worked examples: in "god\"s" the quote becomes a space, giving the single term "god s". "3"
// gives " " because digits become spaces. In "book:john 3 love", "3" stays a token after "john",
// so it becomes the term " ".
const ParseCase parseCases[] = {
    {"love joy", {"love", "joy"}, {false, false}, {}, {}, "", "", ""},
    {"\"in the beginning\" god", {"in the beginning", "god"}, {true, false}, {}, {}, "", "", ""},
    {"faith -works", {"faith"}, {false}, {"works"}, {false}, "", "", ""},
    // The "-" inside the quotes: the whole phrase is excluded.
    {"faith \"-strong drink\"", {"faith"}, {false}, {"strong drink"}, {true}, "", "", ""},
    {"book:1 john love", {"love"}, {false}, {}, {}, "", "1 John", ""},
    {"book:\"1 john\" love", {"love"}, {false}, {}, {}, "", "1 John", ""},
    {"book:song of solomon love", {"love"}, {false}, {}, {}, "", "Song of Solomon", ""},
    {"scope:old testament faith", {"faith"}, {false}, {}, {}, "OT", "", ""},
    {"scope:nt faith", {"faith"}, {false}, {}, {}, "NT", "", ""},
    {"Scope:NT Faith", {"faith"}, {false}, {}, {}, "NT", "", ""},
    {"chapter:3 book:john born", {"born"}, {false}, {}, {}, "", "John", "3"},
    // What NormaliseQuery makes of "god's": one token, not a phrase.
    {"god\"s", {"god s"}, {false}, {}, {}, "", "", ""},
    {"scope: book: chapter: love", {"love"}, {false}, {}, {}, "", "", ""},
    {"scope:", {}, {}, {}, {}, "", "", ""},
    // Names that name nothing stay as typed (the book as its lookup key).
    {"scope:foo love", {"love"}, {false}, {}, {}, "foo", "", ""},
    {"scope:O.T. love", {"love"}, {false}, {}, {}, "OT", "", ""},
    {"book:Xyz love", {"love"}, {false}, {}, {}, "", "xyz", ""},
    {"book:jn. chapter:03 love", {"love"}, {false}, {}, {}, "", "John", "03"},
    {"scope:major prophets love", {"love"}, {false}, {}, {}, "MAJORPROPHET", "", ""},
    {"scope:major love", {"love"}, {false}, {}, {}, "MAJORPROPHET", "", ""},
    // Later restrictions overwrite earlier ones.
    {"scope:nt love scope:ot book:john book:mark", {"love"}, {false}, {}, {}, "OT", "Mark", ""},
    // A book name is only looked for over following tokens: "john" alone
    // is taken when no longer run names a book.
    {"book:john 3 love", {" ", "love"}, {false, false}, {}, {}, "", "John", ""},
    // A final quote is closed like any other; an unclosed one stays.
    {"\"strong drink\"", {"strong drink"}, {true}, {}, {}, "", "", ""},
    {"\"strong drink", {" strong", "drink"}, {false, false}, {}, {}, "", "", ""},
    {"book:\"1 john love", {}, {}, {}, {}, "", "1johnlove", ""},
    // A "-" before the quotes does not make a phrase: the quotes stay in
    // the two tokens and become spaces.
    // A '-' followed by a quoted phrase excludes the phrase.
    {"-\"strong drink\"", {}, {}, {"strong drink"}, {true}, "", "", ""},
    {"love -\"strong drink\"", {"love"}, {false}, {"strong drink"}, {true}, "", "", ""},
    {"-\"strong drink\" love -\"new wine\"", {"love"}, {false}, {"strong drink", "new wine"}, {true, true}, "", "", ""},
    {"love -\"wine\"", {"love"}, {false}, {"wine"}, {false}, "", "", ""},
    {"3", {" "}, {false}, {}, {}, "", "", ""},
};

// Beyond the expected fields, every case must keep the array invariants: slots past each count are
// empty and unflagged.
TEST(QueryParser, Classification) {
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(c.query);
        SearchQuery q;
        PrepareKeywordSearch(q, c.query, PreferencesWith(false), NoParallelBible());
        EXPECT_EQ(TermsOf(q), c.terms);
        EXPECT_EQ(PhraseFlags(q.termIsPhrase, q.termCount), c.termIsPhrase);
        EXPECT_EQ(ExclusionsOf(q), c.exclusions);
        EXPECT_EQ(PhraseFlags(q.exclusionIsPhrase, q.exclusionCount), c.exclusionIsPhrase);
        EXPECT_EQ(q.scope, c.scope);
        EXPECT_EQ(q.book, c.book);
        EXPECT_EQ(q.chapter, c.chapter);
        // Restriction tokens such as "book:john" use up tokens without making a term, so the sum
        // can be smaller than tokenCount.
        EXPECT_LE(q.termCount + q.exclusionCount, q.tokenCount);
        EXPECT_LE(q.tokenCount, MaxQueryTokens);
        for (int i = q.termCount; i < MaxQueryTokens; ++i) {
            EXPECT_TRUE(q.terms[i].empty() && !q.termIsPhrase[i]);
        }
        for (int i = q.exclusionCount; i < MaxQueryTokens; ++i) {
            EXPECT_TRUE(q.exclusions[i].empty() && !q.exclusionIsPhrase[i]);
        }
        for (int i = q.tokenCount; i < MaxQueryTokens; ++i) EXPECT_TRUE(q.tokens[i].empty());
    }
}

// SplitQueryTokens lower-cases and ends a token at each space. A closed quoted run becomes one
// token without its quotes, also after a "-" or a "name:" prefix. Unclosed or empty quotes are
// left in the text.
TEST(QueryParser, Tokens) {
    const struct {
        const char* query;
        Strings tokens;
    } rows[] = {
        {"Love JOY", {"love", "joy"}},
        {"\"in the beginning\" god", {"in the beginning", "god"}},
        {"book:\"1 john\" love", {"book:1 john", "love"}},
        {"x book:\"1 john\"", {"x", "book:1 john"}},
        {"-\"strong drink\"", {"-strong drink"}},
        {"love -\"strong drink\" wine", {"love", "-strong drink", "wine"}},
        {"\"-strong drink\" wine", {"-strong drink", "wine"}},
        // Not closed, or empty: as any other token.
        {"-\"strong drink", {"-\"strong", "drink"}},
        {"-\"\" love", {"-\"\"", "love"}},
        {"god\"s love", {"god\"s", "love"}},
        // Every space ends a token, so two spaces give an empty one.
        {"love  joy", {"love", "", "joy"}},
        {"love ", {"love"}},
        {"\" love\"", {"", "love\""}},
        {"a:\"b c\" d", {"a:b c", "d"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        SearchQuery q;
        SplitQueryTokens(q, r.query);
        EXPECT_EQ(Strings(q.tokens.begin(), q.tokens.begin() + q.tokenCount), r.tokens);
    }
}

// The query is sixty words "w0" to "w59" with the trailing space removed. Only the first 50 tokens
// are kept, so "w49" is the last. As a term, "w49" becomes "w", two spaces, then collapses to "w
// ".
TEST(QueryParser, FiftyTokensAtMost) {
    std::string query;
    for (int i = 0; i < 60; ++i) query += "w" + std::to_string(i) + " ";
    query.pop_back();
    SearchQuery q;
    PrepareKeywordSearch(q, query, PreferencesWith(false), NoParallelBible());
    EXPECT_EQ(q.tokenCount, 50);
    EXPECT_EQ(q.termCount, 50);
    EXPECT_EQ(q.tokens[49], "w49");
    EXPECT_EQ(q.terms[49], "w ");  // digits become a space
}

// The candidate verses come from the index entry of the first word of a phrase that has an entry,
// not always the literal first word.
TEST(QueryParser, CandidatesFollowTheFirstWordOfAPhrase) {
    SearchQuery q;
    PrepareKeywordSearch(q, "\"in the beginning\" god", PreferencesWith(false), NoParallelBible());
    // "in" is not indexed, so the candidates are those of "god".
    EXPECT_EQ(q.candidates, EntryVerseList(*FindWordEntry("god")));

    // The same query object is prepared again, so the second candidate list must replace the first
    // one.
    PrepareKeywordSearch(q, "\"beloved building\"", PreferencesWith(false), NoParallelBible());
    EXPECT_EQ(q.candidates, EntryVerseList(*FindWordEntry("beloved")));
}

// A full query with word forms on fills every field; anyVerseMatched is set by hand so its
// clearing is visible too.
TEST(QueryParser, ResetAndEmptyQuery) {
    SearchQuery q;
    PrepareKeywordSearch(q, "scope:nt book:john chapter:3 love -hate \"one another\"", PreferencesWith(true), NoParallelBible());
    q.anyVerseMatched = true;
    // The reset of candidatesValid can be seen only if the first prepare set it.
    ASSERT_TRUE(q.candidatesValid);
    PrepareKeywordSearch(q, "", PreferencesWith(true), NoParallelBible());
    const SearchQuery empty;
    EXPECT_EQ(q.scope, empty.scope);
    EXPECT_EQ(q.book, empty.book);
    EXPECT_EQ(q.chapter, empty.chapter);
    EXPECT_FALSE(q.anyVerseMatched);
    EXPECT_TRUE(q.candidates.empty());
    EXPECT_FALSE(q.candidatesValid);
    EXPECT_EQ(q.candidateCount, 0);
    EXPECT_EQ(q.terms, empty.terms);
    EXPECT_EQ(q.termIsPhrase, empty.termIsPhrase);
    EXPECT_EQ(q.tokens, empty.tokens);
    EXPECT_EQ(q.exclusions, empty.exclusions);
    EXPECT_EQ(q.exclusionIsPhrase, empty.exclusionIsPhrase);
    EXPECT_EQ(q.termCount + q.tokenCount + q.exclusionCount, 0);
}

// Non-letters and upper-case or non-ASCII bytes become spaces. Collapse merges each run of spaces
// into one, and pad adds one space at each end. For example, "LORD God" becomes five spaces and
// "od", which collapses to " od".
TEST(QueryParser, NormaliseSearchText) {
    const struct {
        const char* text;
        bool collapse;
        bool pad;
        const char* expected;
    } rows[] = {
        {"and, [was] upon", true, true, " and was upon "},
        {"and, [was] upon", false, true, " and   was  upon "},
        {"and, [was] upon", true, false, "and was upon"},
        {"<<a psalm of david.>> lord", true, true, "  a psalm of david lord "},
        {"king's", true, false, "king s"},
        {"3", true, false, " "},
        {"333", false, false, "   "},
        {"", true, true, "  "},
        {"LORD God", true, false, " od"},  // callers lower-case first
        {"caf\xc3\xa9 x", true, false, "caf x"},
    };
    // Each row's failure message shows its input text, since the rows have no SCOPED_TRACE.
    for (const auto& r : rows) {
        EXPECT_EQ(NormaliseSearchText(r.text, r.collapse, r.pad), r.expected) << r.text;
    }
    // Without collapse, positions stay positions of the input.
    const std::string text = "and, [was] upon";
    // For the 15-character input, padding without collapse gives 17 characters, one added at each
    // end.
    EXPECT_EQ(NormaliseSearchText(text, false, true).size(), text.size() + 2);
    EXPECT_EQ(NormaliseSearchText(text, false, false).size(), text.size());
}

}  // namespace
}  // namespace quillmere
