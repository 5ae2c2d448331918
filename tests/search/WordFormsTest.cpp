/*
 * Tests how a search term is cut to its stem and how the verses of its forms in the word index are
 * gathered. StemWord is checked against a table of terms. FormVerseList is checked against lists
 * that UnionOf builds by reading each named index entry and formatting the union of their verses,
 * so both sides are compared as encoded verse lists.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/WordIndex.h"
#include "search/Candidates.h"
#include "search/KeywordSearch.h"
#include "search/WordForms.h"

namespace quillmere {
namespace {

TEST(WordForms, StemWord) {
    const struct {
        const char* term;
        const char* stem;
    } rows[] = {
        {"loving", "lov"},  {"loved", "lov"},   {"love", "lov"},     {"righteousness", "righteous"},
        {"blessed", "bless"}, {"bless", "bles"}, {"walketh", "walk"}, {"goes", "go"},
        {"the", "th"},      {"ruth", "ruth"},   {"goest", "go"},     {"happily", "happ"},
        {"kindly", "kind"}, {"cities", "citi"}, {"happiness", "happi"},
        // Only one ending goes, the first that fits, and only from a longer term.
        {"blessedness", "blessed"}, {"ness", "nes"}, {"est", "est"}, {"ing", "ing"},
        {"ed", "ed"},       {"es", "e"},        {"s", "s"},          {"e", "e"},
        {"", ""},           {"god s", "god "},  {"love ", "love "},
    };
    // Streaming the term names the failing row. "es" gives "e": the ending "es" would leave
    // nothing, so only "s" is taken.
    for (const auto& r : rows) EXPECT_EQ(StemWord(r.term), r.stem) << r.term;
}

// The verses of the listed index words, ascending and unique.
std::string UnionOf(std::initializer_list<const char*> words) {
    // A set keeps the verses ascending and counts a verse once even when several of the forms hold
    // it.
    std::set<VerseIndex> verses;
    for (const char* w : words) {
        const auto entry = FindWordEntry(w);
        EXPECT_TRUE(entry) << w;
        // A word missing from the index fails the test, but the other words still add their
        // verses.
        if (!entry) continue;
        const std::string_view list = EntryVerseList(*entry);
        for (int k = 0; k < GroupCount(list); ++k) verses.insert(GroupVerse(list, k));
    }
    std::string out;
    for (const VerseIndex v : verses) AppendFormatted(out, v);
    return out;
}

TEST(WordForms, FormsInTheIndex) {
    const struct {
        const char* term;
        // An empty string is the expected list when the term yields no verses.
        std::string verses;
    } rows[] = {
        {"love", UnionOf({"love", "loved", "loves", "lovest", "loveth", "loving"})},
        {"loving", UnionOf({"love", "loved", "loves", "lovest", "loveth", "loving"})},
        {"believe", UnionOf({"believe", "believed", "believest", "believeth", "believing"})},
        {"blessed", UnionOf({"bless", "blessed", "blessest", "blesseth", "blessing"})},
        {"bless", UnionOf({"bless"})},
        {"righteousness", UnionOf({"righteous", "righteously", "righteousness"})},
        {"dyed", UnionOf({"dyed", "dying"})},  // "dying" closes its letter's entries
        {"ruth", UnionOf({"ruth"})},
        {"zuzims", UnionOf({"zuzims"})},
        // The term itself must be an index word.
        {"goes", ""},
        {"happiness", ""},
        {"the", ""},
        {"", ""},
        {"xyz", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(FormVerseList(r.term), r.verses) << r.term;
    // The encoded result is read back group by group, so the count checks the format as well as
    // the content: the six forms of "love" hold 415 verses.
    EXPECT_EQ(GroupCount(FormVerseList("love")), 415);
}

}  // namespace
}  // namespace quillmere
