// The second pass over a parallel Bible, on a made-up parallel text: the
// built-in verses under made-up book names, with one verse changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "refs/BookNames.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using searchtest::Search;
using searchtest::SettingsWith;

class ParallelSearch : public ::testing::Test {
protected:
    void SetUp() override {
        settings = SettingsWith(false);
        for (int b = 0; b < BookCount; ++b) names.push_back("Liber " + std::to_string(b + 1));
        verses.reserve(VerseCount);
        for (VerseIndex v = 0; v < VerseCount; ++v) {
            const std::string_view s = VerseTable[v];
            const std::string_view book = SplitVerseString(s).book;
            const int number = BookNumber(book);
            verses.push_back("Liber " + std::to_string(number) + std::string(s.substr(book.size())));
        }
        for (VerseIndex v = BookVerseRange("John").first;; ++v) {
            if (VerseTable[v].starts_with("John 3:16 ")) {
                john316 = v;
                break;
            }
        }
        verses[john316] = "Liber 43 3:16 Zorblat, love.";
        ShowParallelLines();
    }

    // The parallel Bible made again from the lines, after a test has
    // changed them.
    void ShowParallelLines() { settings.parallelBible = ParallelBible("liber.qmpar", verses, names); }

    std::vector<VerseIndex> Hits(std::string_view query) { return Search(query_, query, settings); }

    searchtest::SearchSettings settings;
    std::vector<std::string> names;
    std::vector<std::string> verses;
    SearchQuery query_;
    VerseIndex john316 = 0;
};

TEST_F(ParallelSearch, SecondPassOverTheRange) {
    const struct {
        const char* query;
        int hits;
    } rows[] = {
        {"zorblat", 1},
        {"Zorblat", 1},
        {"book:john zorblat", 1},
        {"book:john chapter:3 zorblat", 1},
        {"book:john chapter:4 zorblat", 0},
        {"book:mark zorblat", 0},
        {"scope:gospels zorblat", 1},
        {"scope:nt zorblat", 1},
        {"scope:paul zorblat", 0},
        {"scope:ot zorblat", 0},
        {"zorblat -love", 0},
        {"\"zorblat love\"", 1},
    };
    for (const auto& r : rows) {
        const std::vector<VerseIndex> hits = Hits(r.query);
        EXPECT_EQ(static_cast<int>(hits.size()), r.hits) << r.query;
        if (!hits.empty()) {
            EXPECT_EQ(hits.front(), john316) << r.query;
        }
        EXPECT_EQ(query_.anyVerseMatched, r.hits > 0) << r.query;
    }
}

TEST_F(ParallelSearch, ParallelHitsFollowTheBuiltInOnesWithoutWordForms) {
    settings.preferences.extensiveSearch = true;
    const std::vector<VerseIndex> hits = Hits("love");
    // First pass: the 415 verses with a form of "love". Second pass, exactly
    // and over every verse: the 281 verses with "love" plus the changed
    // John 3:16, whose built-in text has "loved".
    ASSERT_EQ(hits.size(), 415u + 282u);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.begin() + 415, std::less_equal<>()));
    EXPECT_TRUE(std::is_sorted(hits.begin() + 415, hits.end(), std::less_equal<>()));
    EXPECT_NE(std::find(hits.begin() + 415, hits.end(), john316), hits.end());
    EXPECT_TRUE(settings.preferences.extensiveSearch);

    // The second pass ignores the candidates: John 3:16 is none of those of
    // "love" (its built-in text has "loved").
    EXPECT_EQ(Hits("zorblat love").size(), 1u);
}

TEST_F(ParallelSearch, UnknownBookNamesStayAsTheyAre) {
    verses[john316] = "Unknown 3:16 zorblat";
    ShowParallelLines();
    EXPECT_EQ(Hits("zorblat").size(), 1u);
    EXPECT_TRUE(Hits("book:john zorblat").empty());
    verses[john316] = "Unknown zorblat";  // no ":", so no text
    ShowParallelLines();
    EXPECT_TRUE(Hits("zorblat").empty());
    verses[john316] = "3:16 zorblat";  // no book name
    ShowParallelLines();
    EXPECT_EQ(Hits("zorblat").size(), 1u);
    EXPECT_TRUE(Hits("scope:nt zorblat").empty());
}

TEST_F(ParallelSearch, OnlyWhileAParallelBibleIsShown) {
    settings.parallelBible = ParallelBible();
    EXPECT_TRUE(Hits("zorblat").empty());
    verses.pop_back();
    ShowParallelLines();
    EXPECT_TRUE(Hits("zorblat").empty());
}

}  // namespace
}  // namespace quillmere
