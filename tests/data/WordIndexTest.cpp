/*
 * Tests the word index. There is one string per word, sorted by word, made of the word padded to
 * WordFieldWidth and then fixed-width groups of GroupWidth digits, each a verse index, rising.
 * LetterBucket narrows a lookup to the entries of one first letter, and FindWordEntry and
 * ScanPrefix search inside that bucket. The group helpers read and format the verse lists. The
 * most frequent words are left out of the index altogether.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>
#include <string>

#include "data/WordIndex.h"

namespace quillmere {
namespace {

// This printing gives two distinct words fewer than the 12,563 / 12,540 the
// Pure Cambridge Edition count gives.
TEST(WordIndex, CountAndOrder) {
    EXPECT_EQ(WordIndexCount, 12538);
    for (int i = 1; i < WordIndexCount; ++i) {
        // Words rise strictly, so no word appears twice and lookups can rely on sorted order.
        ASSERT_LT(EntryWord(i - 1), EntryWord(i)) << i;
    }
    std::size_t longestWord = 0;
    for (int i = 0; i < WordIndexCount; ++i) {
        const std::string_view e = WordIndex[i];
        ASSERT_EQ((e.size() - WordFieldWidth) % GroupWidth, 0u);
        // Every entry lists at least one verse.
        ASSERT_GT(e.size(), static_cast<std::size_t>(WordFieldWidth));
        const std::string_view list = EntryVerseList(i);
        // Verse indexes within a list rise strictly, so a verse is listed at most once per word.
        for (int k = 1; k < GroupCount(list); ++k) ASSERT_LT(GroupVerse(list, k - 1), GroupVerse(list, k)) << EntryWord(i);
        longestWord = std::max(longestWord, EntryWord(i).size());
        // No word starts with 'x', which has no bucket of its own.
        ASSERT_NE(EntryWord(i)[0], 'x');
    }
    EXPECT_EQ(longestWord, 18u);
}

TEST(WordIndex, KnownEntries) {
    const auto abaddon = FindWordEntry("abaddon");
    ASSERT_TRUE(abaddon);
    EXPECT_EQ(WordIndex[*abaddon], "abaddon             30851");
    EXPECT_EQ(GroupCount(EntryVerseList(*abaddon)), 1);
    EXPECT_EQ(GroupVerse(EntryVerseList(*abaddon), 0), 30851);

    const auto aaronites = FindWordEntry("aaronites");
    ASSERT_TRUE(aaronites);
    // Two groups here: verses 10747 and 11126.
    EXPECT_EQ(WordIndex[*aaronites], "aaronites           1074711126");

    const auto god = FindWordEntry("god");
    ASSERT_TRUE(god);
    EXPECT_EQ(GroupCount(EntryVerseList(*god)), 3893);
    // A 20-character word field plus 3893 groups of 5 digits gives 20 + 19465 = 19485 characters.
    EXPECT_EQ(WordIndex[*god].size(), 19485u);
    for (int i = 0; i < WordIndexCount; ++i) EXPECT_LE(GroupCount(EntryVerseList(i)), 3893);

    EXPECT_TRUE(FindWordEntry("s"));  // from possessives such as "king's"
    EXPECT_TRUE(FindWordEntry("jonathelemrechokim"));
    EXPECT_TRUE(FindWordEntry("mahershalalhashbaz"));
}

TEST(WordIndex, LetterBuckets) {
    // 'y' and 'z' start two entries earlier than in the Pure Cambridge count.
    EXPECT_EQ(LetterBucket('a'), (EntryRange{0, 928}));
    EXPECT_EQ(LetterBucket('b'), (EntryRange{928, 1775}));
    EXPECT_EQ(LetterBucket('y'), (EntryRange{12348, 12382}));
    EXPECT_EQ(LetterBucket('z'), (EntryRange{12382, 12538}));
    // 's' is the largest bucket, with 1518 entries.
    EXPECT_EQ(LetterBucket('s').end - LetterBucket('s').first, 1518);
    int largest = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        if (c == 'x') continue;
        const EntryRange r = LetterBucket(c);
        largest = std::max(largest, r.end - r.first);
        for (int i = r.first; i < r.end; ++i) ASSERT_EQ(EntryWord(i)[0], c);
    }
    EXPECT_EQ(largest, 1518);
    // 'x' and characters outside 'a' to 'z' give the whole index rather than an empty range, so a
    // lookup still scans every entry.
    for (char c : {'x', ' ', '1', 'A', '\x80', '\0'}) EXPECT_EQ(LetterBucket(c), (EntryRange{0, WordIndexCount})) << int(c);
}

TEST(WordIndex, LastWordOfEveryBucketIsFound) {
    const char* lastWords[] = {"azzur",  "byword",   "cyrus",  "dying",     "ezri",     "fury",          "gutters",
                               "hyssop", "izri",     "juttah", "kushaiah",  "lystra",   "mystery",       "nymphas",
                               "oznites", "pygarg",  "quivered", "ruth",   "syrophenician", "tzaddi", "uzzielites",
                               "vultures", "wrung",  "youths", "zuzims"};
    for (const char* w : lastWords) {
        const auto e = FindWordEntry(w);
        ASSERT_TRUE(e) << w;
        // The last word of each bucket sits at end - 1, which checks that lookups reach the
        // bucket's boundary.
        EXPECT_EQ(*e, LetterBucket(w[0]).end - 1) << w;
    }
}

// FindWordEntry must answer exactly as the scan of the bucket with the key
// term + " " does, also for odd terms.
std::optional<int> ScanForWord(std::string_view term) {
    // The added blank lets only a whole word match, since each word is padded with blanks. "love "
    // is a prefix of the entry for "love" but not of "loved".
    const std::string key = std::string(term) + " ";
    // An empty term uses ' ', which gives the whole index.
    const EntryRange r = LetterBucket(term.empty() ? ' ' : term[0]);
    for (int i = r.first; i < r.end; ++i) {
        if (WordIndex[i].substr(0, key.size()) == key) return i;
    }
    return std::nullopt;
}

TEST(WordIndex, LookupAgreesWithBucketScan) {
    // These terms include blanks, capitals, digits, a non-ASCII byte, and keys of 20 or more
    // characters that reach past the word field into the verse digits.
    const char* terms[] = {"love", "loved", "lovely", "the", "lord", "love ", "love  ", " love", "lo ve", "Love",
                           "x", "xyz", "", " ", "zuzims", "aaron", "a", "s", "twentycharacterword1",
                           "nineteencharacterwd", "abaddon             3", "god's", "3", "\x80love"};
    for (const char* t : terms) EXPECT_EQ(FindWordEntry(t), ScanForWord(t)) << '"' << t << '"';
    // Every word of the index, and every word with a trailing blank.
    for (int i = 0; i < WordIndexCount; ++i) {
        const std::string w(EntryWord(i));
        ASSERT_EQ(FindWordEntry(w), i);
        // A word plus a blank must also behave as the scan does. The scan matches it only when the
        // padding leaves room for the extra blank.
        ASSERT_EQ(FindWordEntry(w + " "), ScanForWord(w + " "));
    }
    // "the" is a stop word and is kept out of the index.
    EXPECT_FALSE(FindWordEntry("the"));
    const auto love = FindWordEntry("love");
    ASSERT_TRUE(love);
    EXPECT_EQ(EntryWord(*love), "love");
}

// The index leaves out the 23 words found in the most verses: each is in at
// least 4,664 verses, while no indexed word is in more than 3,893 ("god").
TEST(WordIndex, StopWordsAreTheMostFrequentWords) {
    std::set<std::string, std::less<>> stops(IndexStopWords.begin(), IndexStopWords.end());
    EXPECT_EQ(stops.size(), 23u);
    std::map<std::string, int, std::less<>> verses;
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        std::set<std::string> seen;
        std::string word;
        // The appended blank flushes the last word. Any character that is not a letter ends a
        // word.
        for (char c : std::string(VerseTextOf(VerseTable[i])) + " ") {
            // Adding 32 turns an ASCII capital into lower case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c >= 'a' && c <= 'z') {
                word += c;
            } else if (!word.empty()) {
                // A set per verse means verses holding a word are counted, not how often the word
                // occurs.
                if (stops.contains(word)) seen.insert(word);
                word.clear();
            }
        }
        for (const auto& w : seen) ++verses[w];
    }
    for (auto w : IndexStopWords) {
        EXPECT_FALSE(FindWordEntry(w)) << w;
        EXPECT_GE(verses[std::string(w)], 4664) << w;
    }
}

TEST(WordIndex, PrefixScan) {
    std::vector<std::string_view> words;
    // The callback receives, in index order, the entry index of each word in the bucket that
    // starts with the prefix.
    ScanPrefix('l', "lov", [&](int e) { words.push_back(EntryWord(e)); });
    EXPECT_EQ(words, (std::vector<std::string_view>{"love", "loved", "lovedst", "lovely", "lover", "lovers", "loves", "lovest",
                                                    "loveth", "loving", "lovingkindness", "lovingkindnesses"}));
    int all = 0;
    ScanPrefix('z', "", [&](int) { ++all; });
    // An empty prefix takes the whole 'z' bucket: 12538 - 12382 = 156 entries.
    EXPECT_EQ(all, 156);
    // A prefix from another letter finds nothing in the bucket it is given.
    int none = 0;
    ScanPrefix('a', "lov", [&](int) { ++none; });
    EXPECT_EQ(none, 0);
}

TEST(WordIndex, VerseListHelpers) {
    // Zero-padded to the 5-digit group width.
    EXPECT_EQ(FormatGroup(7), "00007");
    EXPECT_EQ(FormatGroup(31101), "31101");
    EXPECT_EQ(FormatGroup(0), "00000");
    const std::string list = "000070001231101";
    EXPECT_EQ(GroupCount(list), 3);
    EXPECT_EQ(GroupVerse(list, 2), 31101);
    EXPECT_TRUE(ListHasGroup(list, "00012"));
    // The text "00070" occurs from the second character across two groups but not at a group
    // boundary, so it does not count.
    EXPECT_FALSE(ListHasGroup(list, "00070"));  // spans two groups, not a group
    EXPECT_FALSE(ListHasGroup("", "00007"));
}

}  // namespace
}  // namespace quillmere
