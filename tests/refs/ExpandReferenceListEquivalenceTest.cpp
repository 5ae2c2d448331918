// ExpandReferenceList walks each item once. These tests hold it to the
// first implementation, kept here as the reference: it expands the first
// comma left in the whole text again and again, which is easy to follow but
// quadratic in the number of commas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "refs/References.h"
#include "tests/refs/ExpandByTheSteps.h"

namespace quillmere {
namespace {

using bythesteps::ExpandReferenceListByTheSteps;

// ---- Generated lists ----------------------------------------------------------

// "John 3:16,2,3,...": a verse list of `commas` commas, two bytes per comma.
std::string VerseList(int commas) {
    std::string text = "John 3:16";
    for (int i = 0; i < commas; ++i) {
        text += ',';
        text += static_cast<char>('1' + i % 9);
    }
    return text;
}

// Verse lists, chapter lists, chapter changes and letterless items, repeated.
std::string MixedList(int units) {
    std::string text;
    for (int i = 0; i < units; ++i) text += "Jn 3:16,18,4:2;Ps 23,24;1 John 1:9; 2:1;Luke 6,8:3,5;";
    return text;
}

std::size_t CountItems(std::string_view list) { return static_cast<std::size_t>(std::count(list.begin(), list.end(), ';')); }

// Random texts over the characters of a reference list: book-name letters
// often, separators and digits more often still, so that most texts hold
// several items, commas and colons.
std::string RandomText(std::mt19937& rng, std::size_t length) {
    static constexpr std::string_view Alphabet =
        "JohnLukePsalmsGenesisRomansEc"  // letters of book names
        "0123456789012345678901234"      // digits
        "      ,,,,,,,;;;;;::::::--..";  // separators
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += Alphabet[pick(rng)];
    return text;
}

// Random texts of whole pieces of references, closer to what users type.
std::string RandomPieces(std::mt19937& rng, int count) {
    static const char* const Pieces[] = {"John ", "1 John ", "Ps ", "Song of Solomon ", "lk", "3", "16", "4",
                                         ":",     ":",       ",",   ",",                ",",  ";", "; ", " ",
                                         "-",     ".",       "18", "",                 "2:1"};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(Pieces) - 1);
    std::string text;
    for (int i = 0; i < count; ++i) text += Pieces[pick(rng)];
    return text;
}

void ExpectSameAsReference(std::string_view text) {
    EXPECT_EQ(ExpandReferenceList(text), ExpandReferenceListByTheSteps(text)) << "text: [" << text << "]";
}

// ---- Tests ----------------------------------------------------------------------

TEST(ExpandReferenceListEquivalence, KnownListsExpandAsBefore) {
    const char* const lists[] = {
        "John 3:16", "John 3:16,18;Mark 1:1", "John 3:16;18", "John 3:16,18", "John 3:16,18,20", "Luke 6,8",
        "John 3:16,4:2", "Luke 6,8:3", "ec 11:9;ps 96:13;", "Re 21:4;Mt 5:3,9", "is. 61:1;lk 4:18",
        "John 3:16;  18", "1 John 3:16, 18", "Song of Solomon 2:1,3;Ps 23", "John 3:16;Luke 6,8",
        "John 3:16,4:2,5", "John 3:16,18,4:2", ";John 3:16", "3:16;John 1:1", "", ",", ";", ",,,", ";;", "John 3:16;;Mark 1:1",
        ",John 3:16", "a,b,c", "3:16,4:2", "John,", "John 3:16,", "::,::", "3:16;Mark 1:1",
        // A space inside a part: the next reference borrows up to it.
        "Luke 6,8 9,10", "John 3:16,a b:1,c d:2,5", " , ; ,", "John 3:16, ,18", "Ps 23;,;24",
    };
    for (const char* text : lists) ExpectSameAsReference(text);
}

TEST(ExpandReferenceListEquivalence, RandomTextsExpandAsBefore) {
    std::mt19937 rng(20261216);
    std::uniform_int_distribution<std::size_t> length(0, 60);
    for (int i = 0; i < 4000; ++i) {
        ExpectSameAsReference(RandomText(rng, length(rng)));
        if (HasFailure()) return;
    }
    std::uniform_int_distribution<int> pieces(0, 20);
    for (int i = 0; i < 2000; ++i) {
        ExpectSameAsReference(RandomPieces(rng, pieces(rng)));
        if (HasFailure()) return;
    }
}

TEST(ExpandReferenceListEquivalence, LongListsExpandAsBefore) {
    std::mt19937 rng(7);
    const std::string lists[] = {
        VerseList(2000),
        MixedList(200),
        RandomPieces(rng, 3000),
        RandomText(rng, 5000),
        std::string(1000, ','),
        std::string(1000, ';'),
        "Ps 23" + std::string(500, ';') + "24",
    };
    for (const std::string& text : lists) ExpectSameAsReference(text);
}

TEST(ExpandReferenceListEquivalence, HundredThousandCommasExpandToEveryItem) {
    // The shape, small enough for the reference.
    EXPECT_EQ(ExpandReferenceList(VerseList(1000)), ExpandReferenceListByTheSteps(VerseList(1000)));
    EXPECT_EQ(ExpandReferenceList(MixedList(100)), ExpandReferenceListByTheSteps(MixedList(100)));

    constexpr int Commas = 100000;
    const std::string list = ExpandReferenceList(VerseList(Commas));
    ASSERT_EQ(CountItems(list), std::size_t{Commas + 1});
    EXPECT_EQ(list.find(','), std::string::npos);
    std::size_t start = 0;
    for (int i = -1; i < Commas; ++i) {
        const std::size_t end = list.find(';', start);
        const std::string expected = i < 0 ? "John 3:16" : "John 3:" + std::string(1, static_cast<char>('1' + i % 9));
        ASSERT_EQ(list.substr(start, end - start), expected) << "item " << i + 1;
        start = end + 1;
    }

    // Every unit of the mixed list (five commas, a letterless item) gives ten items.
    constexpr int Units = 20000;
    EXPECT_EQ(CountItems(ExpandReferenceList(MixedList(Units))), std::size_t{10} * Units);
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// A list whose every item is longer than the one before ("Luke 1,1 1,1 1,..."
// borrows all up to the last space each time) would grow with the square of
// its length; expansion stops before the result passes its limit, keeping
// the items before it whole.
TEST(ExpandReferenceList, GrowingListsStopAtTheLimit) {
    std::string list = "Luke 1";
    for (int i = 0; i < 50000; ++i) list += ",1 1";
    const std::string expanded = ExpandReferenceList(list);
    EXPECT_LE(expanded.size(), MaxExpandedListLength);
    EXPECT_GT(expanded.size(), MaxExpandedListLength / 2);
    ASSERT_TRUE(expanded.ends_with(";"));
    // The items kept are those the steps give, in order.
    const std::string small = "Luke 1,1 1,1 1,1 1";
    EXPECT_EQ(ExpandReferenceList(small), ExpandReferenceListByTheSteps(small));
    EXPECT_TRUE(expanded.starts_with(ExpandReferenceListByTheSteps(small).substr(0, 30)));
}

}  // namespace
}  // namespace quillmere
