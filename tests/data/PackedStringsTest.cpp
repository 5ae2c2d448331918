// The packed tables read like the arrays of string_view they replace.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "data/CrossReferences.h"
#include "data/PackedStrings.h"
#include "data/VerseStore.h"
#include "data/WordIndex.h"

namespace quillmere {
namespace {

constexpr char SmallText[] = "ab" "" "cde" "f";
// Offsets has one more entry than there are strings. String i is SmallText[offsets[i], offsets[i +
// 1]), so the equal offsets 2, 2 give the empty string at index 1.
constexpr std::uint32_t SmallOffsets[] = {0, 2, 2, 5, 6};
constexpr PackedStrings<4> Small(SmallText, SmallOffsets);

static_assert(Small[0] == "ab" && Small[1].empty() && Small[2] == "cde" && Small[3] == "f");
static_assert(std::size(Small) == 4 && Small.end() - Small.begin() == 4);
// Random access lets std::lower_bound below reach its answer in logarithmic steps.
static_assert(std::random_access_iterator<PackedStrings<4>::Iterator>);

TEST(PackedStrings, ReadLikeArraysOfStringViews) {
    EXPECT_EQ(std::vector<std::string_view>(Small.begin(), Small.end()),
              (std::vector<std::string_view>{"ab", "", "cde", "f"}));
    // From index 2 the strings are "cde" and "f". "cde" sorts before "d", so the first string not
    // less than "d" is "f".
    EXPECT_EQ(*std::lower_bound(Small.begin() + 2, Small.end(), "d"), "f");
    // Small + 3 is an iterator, and index -1 steps back to "cde".
    EXPECT_EQ((Small + 3)[-1], "cde");

    // The generated tables: sizes, ends and neighbours as in the source data.
    EXPECT_EQ(std::size(VerseTable), static_cast<std::size_t>(VerseCount));
    EXPECT_EQ(std::size(WordIndex), static_cast<std::size_t>(WordIndexCount));
    EXPECT_EQ(std::size(CrossReferenceTable), static_cast<std::size_t>(CrossReferenceCount));
    std::size_t verses = 0;
    for (std::string_view v : VerseTable) {
        ASSERT_FALSE(v.empty());
        ASSERT_NE(v.back(), '\n');
        ++verses;
    }
    EXPECT_EQ(verses, static_cast<std::size_t>(VerseCount));
    EXPECT_TRUE(VerseTable[1].starts_with("Genesis 1:2 "));
    EXPECT_TRUE(VerseTable[0].ends_with("the earth."));
    // Only the first 20 characters are compared, which is the padded word field of each entry
    // without its verse digits.
    EXPECT_TRUE(std::is_sorted(WordIndex.begin(), WordIndex.end(),
                               [](std::string_view a, std::string_view b) { return a.substr(0, 20) < b.substr(0, 20); }));
}

}  // namespace
}  // namespace quillmere
