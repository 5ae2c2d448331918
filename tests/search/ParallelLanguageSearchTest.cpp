// Keyword searches in the language of a parallel Bible: words as typed,
// without regard to case, accents or normal form, in phrases and
// exclusions; and the exclusion of a quoted phrase in English.
#include <gtest/gtest.h>

#include "tests/UnicodeLibrary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "refs/References.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "tests/search/ParallelLanguageBibles.h"
#include "tests/search/SearchTestSupport.h"

namespace quillmere {
namespace {

using langtest::IndexOf;
using langtest::Language;
using searchtest::ReferenceOf;

// The references of the hits of a query typed while the Bible is shown
// (cleaned up as the dispatcher does), in the order they come.
std::vector<std::string> Hits(const searchtest::SearchSettings& settings, std::string query) {
    NormaliseQuery(query, settings.parallelBible.BookNames());
    SearchQuery q;
    std::vector<std::string> refs;
    for (const VerseIndex v : searchtest::Search(q, query, settings)) refs.push_back(ReferenceOf(v));
    return refs;
}

using Refs = std::vector<std::string>;

class ParallelLanguageSearch : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        settings = searchtest::SettingsWith(false);
        langtest::LoadLanguageBible(settings.parallelBible, GetParam());
        ASSERT_TRUE(settings.parallelBible.IsLoaded());
    }
    searchtest::SearchSettings settings;
};

TEST_P(ParallelLanguageSearch, WordsAsTypedWithoutCaseOrAccents) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const char* query;
        Refs hits;
    } rows[] = {
        {"amó", {"John 3:16"}},
        {"amo", {"John 3:16"}},
        {"AMÓ", {"John 3:16"}},
        {"amo\xCC\x81", {"John 3:16"}},  // typed decomposed
        {"senor", {"Luke 2:11"}},
        {"SEÑOR", {"Luke 2:11"}},
        {"jehova", {"Psalms 23:1"}},
        {"dios", {"Genesis 1:1", "Genesis 1:2", "John 3:16"}},
        {"\"amó dios\"", {"John 3:16"}},
        {"\"AMO, DIOS\"", {"John 3:16"}},
        {"\"dios amó\"", {}},
        {"dios -amó", {"Genesis 1:1", "Genesis 1:2"}},
        {"dios -\"tal manera\"", {"Genesis 1:1", "Genesis 1:2"}},
        {"dios \"-tal manera\"", {"Genesis 1:1", "Genesis 1:2"}},
        {"book:juan dios", {"John 3:16"}},
        {"book:génesis chapter:1 dios", {"Genesis 1:1", "Genesis 1:2"}},
        {"scope:nt dios", {"John 3:16"}},
        // Only whole words: "am" is not "amó", "tierr" not "tierra".
        {"tierr", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        EXPECT_EQ(Hits(settings, r.query), r.hits);
    }
    // An English word still finds the English verses, and those of the
    // parallel text that kept the English.
    const Refs love = Hits(settings, "begotten");
    EXPECT_EQ(std::count(love.begin(), love.end(), "John 3:16"), 1);
    // With word forms the English pass finds "Amos" for "amo"; the parallel
    // pass, exact as always, adds "amó".
    settings.preferences.extensiveSearch = true;
    const Refs amo = Hits(settings, "amo");
    EXPECT_EQ(amo.front(), "Amos 1:1");
    EXPECT_EQ(amo.back(), "John 3:16");
}

INSTANTIATE_TEST_SUITE_P(Spanish, ParallelLanguageSearch,
                         ::testing::Values(Language::Spanish, Language::SpanishDecomposed));

TEST(ParallelLanguageSearchHebrew, PointedTextFoundUnpointed) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    searchtest::SearchSettings settings = searchtest::SettingsWith(false);
    langtest::LoadLanguageBible(settings.parallelBible, Language::Hebrew);
    const struct {
        const char* query;
        Refs hits;
    } rows[] = {
        {"אהב", {"John 3:16"}},
        {"אָהַב", {"John 3:16"}},
        {"העולם", {"John 3:16"}},  // after a maqaf, which parts words
        {"אלהים", {"Genesis 1:1"}},  // John 3:16 has it with the article
        {"\"אהב האלהים\"", {"John 3:16"}},
        {"ברא -השמים", {}},
        {"ברא", {"Genesis 1:1"}},
        {"book:יוחנן אהב", {"John 3:16"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        EXPECT_EQ(Hits(settings, r.query), r.hits);
    }
}

// Without a parallel Bible a word beyond ASCII is cut at its accents as
// before; with one, it is a word of the parallel text and finds no English
// verse ("amó" is not "am", nor, by word forms, "Amos").
TEST(ParallelLanguageSearchHebrew, WordsBeyondAsciiAreNotEnglishWords) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    searchtest::SearchSettings plain = searchtest::SettingsWith(true);
    EXPECT_EQ(Hits(plain, "amó").size(), Hits(plain, "am").size());
    searchtest::SearchSettings settings = searchtest::SettingsWith(true);
    langtest::LoadLanguageBible(settings.parallelBible, Language::Spanish);
    EXPECT_EQ(Hits(settings, "amó"), (Refs{"John 3:16"}));
}

TEST(ExcludedPhrase, MinusAndAQuotedPhrase) {
    searchtest::SearchSettings settings = searchtest::SettingsWith(false);
    const Refs wine = Hits(settings, "wine");
    const Refs strongDrink = Hits(settings, "wine \"strong drink\"");
    ASSERT_FALSE(strongDrink.empty());
    Refs expected;
    for (const std::string& r : wine) {
        if (std::find(strongDrink.begin(), strongDrink.end(), r) == strongDrink.end()) expected.push_back(r);
    }
    EXPECT_EQ(Hits(settings, "wine -\"strong drink\""), expected);
    EXPECT_EQ(Hits(settings, "wine \"-strong drink\""), expected);
    // "love" holds no verse with "strong drink": nothing is taken away.
    EXPECT_EQ(Hits(settings, "love -\"strong drink\""), Hits(settings, "love"));
    EXPECT_EQ(Hits(settings, "love -\"strong drink\"").size(), 281u);
}

}  // namespace
}  // namespace quillmere
