// The book names of a parallel Bible as references, and the clean-up of
// queries in its language, while it is shown.
#include <gtest/gtest.h>

#include "tests/UnicodeLibrary.h"

#include <string>
#include <vector>

#include "refs/BookNames.h"
#include "refs/References.h"
#include "tests/search/ParallelLanguageBibles.h"

namespace quillmere {
namespace {

using langtest::BookNameIn;
using langtest::Language;

std::vector<std::string> NamesIn(Language language) {
    std::vector<std::string> names;
    for (int b = 0; b < BookCount; ++b) names.push_back(BookNameIn(language, b));
    return names;
}

const std::vector<std::string> Spanish = NamesIn(Language::Spanish);
const std::vector<std::string> SpanishNfd = NamesIn(Language::SpanishDecomposed);
const std::vector<std::string> Hebrew = NamesIn(Language::Hebrew);

TEST(ParallelBookNames, ResolveWithoutCaseAccentsOrNormalForm) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const std::vector<std::string>* names;
        const char* typed;
        const char* canonical;
    } rows[] = {
        {&Spanish, "Juan", "John"},
        {&Spanish, "juan", "John"},
        {&Spanish, "JUAN", "John"},
        {&Spanish, "Juan.", "John"},
        {&Spanish, "Génesis", "Genesis"},
        {&Spanish, "GÉNESIS", "Genesis"},
        {&Spanish, "Ge\xCC\x81nesis", "Genesis"},  // typed decomposed
        {&Spanish, "exodo", "Exodus"},
        {&Spanish, "1 reyes", "1 Kings"},
        {&Spanish, "1reyes", "1 Kings"},
        {&Spanish, "Hechos", "Acts"},
        {&SpanishNfd, "Génesis", "Genesis"},  // the file decomposed, typed composed
        {&SpanishNfd, "Éxodo", "Exodus"},
        {&Hebrew, "יוחנן", "John"},  // typed without the vowel points of the file
        {&Hebrew, "יוֹחָנָן", "John"},
        {&Hebrew, "מעשי השליחים", "Acts"},
        // An English name or alias wins: "Jud" is Judges, though the file
        // calls Jude so.
        {&Spanish, "Jud", "Judges"},
        {&Spanish, "John", "John"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_TRUE(IsBookName(r.typed, *r.names));
        EXPECT_EQ(CanonicalBookName(r.typed, *r.names), r.canonical);
    }
    // A file saved with a byte order mark has it in its first book name.
    std::vector<std::string> marked = Spanish;
    marked[0] = "\xEF\xBB\xBF" + marked[0];
    EXPECT_EQ(CanonicalBookName("gen\xC3\xA9sis", marked), "Genesis");
    EXPECT_EQ(CanonicalBookName("Génesis", marked), "Genesis");
    // Without the parallel Bible the names are nothing, as before.
    EXPECT_FALSE(IsBookName("Juan"));
    EXPECT_EQ(CanonicalBookName("Génesis"), "génesis");
    EXPECT_FALSE(IsBookName("Juan", Hebrew));
    EXPECT_FALSE(IsBookName("", Spanish));
    EXPECT_FALSE(IsBookName("Libro", Spanish));
    // The names of another Bible replace those asked about before.
    EXPECT_TRUE(IsBookName("Juan", Spanish));
    EXPECT_FALSE(IsBookName("Juan", Hebrew));
    EXPECT_TRUE(IsBookName("Juan", Spanish));
}

TEST(ParallelBookNames, QueriesInTheParallelLanguage) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const std::vector<std::string>* names;
        const char* query;
        const char* normalised;
        bool reference;
    } rows[] = {
        {&Spanish, "Juan 3:16", "Juan 3:16", true},
        {&Spanish, "  juan3 : 16 ", "juan 3:16", true},
        {&Spanish, "Juan 3:16-18; Hechos 2:1", "Juan 3:16-18;Hechos 2:1", true},
        {&Spanish, "Génesis 1:1, 3", "Génesis 1:1,3", true},
        {&Spanish, "related:Juan 3:16", "related:Juan 3:16", false},
        {&Spanish, "amó", "amó", false},
        {&Spanish, "\xE2\x80\x9C" "amó\xE2\x80\x9D Dios!", "amó Dios", false},
        {&Spanish, "Sen\xCC\x83or", "Sen\xCC\x83or", false},
        {&Spanish, "am\xFF" "ó", "am ó", false},
        {&Spanish, "love -\"strong drink\"", "love -\"strong drink\"", false},
        {&Hebrew, "יוחנן3:16", "יוחנן 3:16", true},
        {&Hebrew, "אָהַב", "אָהַב", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.query);
        std::string q = r.query;
        NormaliseQuery(q, *r.names);
        EXPECT_EQ(q, r.normalised);
        EXPECT_EQ(LooksLikeReference(q, *r.names), r.reference);
    }
    // Without the parallel Bible the clean-up is as it always was.
    for (const auto& [query, normalised] : std::vector<std::pair<std::string, std::string>>{
             {"amó", "am"}, {"Juan 3:16", "Juan 3:16"}, {"יוחנן3:16", "3:16"}, {"Génesis 1:1", "G nesis 1:1"}}) {
        std::string q = query;
        NormaliseQuery(q);
        EXPECT_EQ(q, normalised) << query;
        EXPECT_FALSE(LooksLikeReference(q));
    }
}

TEST(ParallelBookNames, ListsAndRangesMixEnglishAndParallelNames) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    // An item whose name is in another script holds no ASCII letter; it is
    // still an item of its own, not a verse of the item before.
    EXPECT_EQ(ExpandReferenceList("יוחנן 3:16;מעשי השליחים 2:1,4", true),
              "יוחנן 3:16;מעשי השליחים 2:1;מעשי השליחים 2:4;");
    EXPECT_EQ(ExpandReferenceList("John 3:16;18", true), "John 3:16;John 3:18;");
    EXPECT_EQ(ExpandReferenceList("Juan 3:16,18;Mark 1:1;Hechos 2:1-4"),
              "Juan 3:16;Juan 3:18;Mark 1:1;Hechos 2:1-4;");

    ReferenceRange range;
    ASSERT_TRUE(range.Parse("juan 3:16-18", Spanish));
    EXPECT_EQ(range.book, "John");
    EXPECT_EQ(range.displayRef, "John 3:16-18");
    EXPECT_EQ(range.startPrefix, "John 3:16 ");
    ASSERT_TRUE(range.Parse("מעשי השליחים 2:1", Hebrew));
    EXPECT_EQ(range.book, "Acts");
    ASSERT_TRUE(range.Parse("juan 3:16"));
    EXPECT_EQ(range.book, "juan");
}

}  // namespace
}  // namespace quillmere
