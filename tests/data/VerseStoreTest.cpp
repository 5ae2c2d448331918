/*
 * Checks the verse table: one string per verse in canon order, each "Book chapter:verse text",
 * indexed by VerseIndex from 0. BookFirstVerseTable holds each book's first index plus a final
 * end. BookVerseRange gives a half-open [first, end) per book, and SplitVerseString and
 * VerseTextOf take the strings apart. The counts and landmarks tie these tables to one fixed
 * printing, so regenerated data that differs shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/VerseStore.h"
#include "refs/BookNames.h"

namespace quillmere {
namespace {

TEST(VerseStore, FirstAndLastVerse) {
    EXPECT_EQ(VerseTable[0], "Genesis 1:1 In the beginning God created the heaven and the earth.");
    // The closing note in << >> is part of the last verse string.
    EXPECT_EQ(VerseTable[VerseCount - 1],
              "Revelation 22:21 The grace of our Lord Jesus Christ [be] with you all. Amen. <<THE END.>>");
}

struct Landmark {
    VerseIndex index;
    const char* prefix;
};

TEST(VerseStore, Landmarks) {
    // OldTestamentVerseCount is the index one past Malachi 4:6, that is 23145, the first New
    // Testament verse.
    const Landmark landmarks[] = {
        {1533, "Exodus 1:1 "},      {13940, "Psalms 1:1 "},       {23090, "Malachi 1:1 "},
        {26924, "Acts 1:1 "},       {27931, "Romans 1:1 "},       {30698, "Revelation 1:1 "},
        {23144, "Malachi 4:6 "},    {23145, "Matthew 1:1 "},      {OldTestamentVerseCount, "Matthew 1:1 "},
    };
    for (const auto& l : landmarks) {
        EXPECT_TRUE(VerseTable[l.index].starts_with(l.prefix)) << l.index << ": " << VerseTable[l.index];
    }
}

TEST(VerseStore, BookSizes) {
    // Ranges are half-open. Genesis holds 1533 verses, and Exodus 1:1 sits at index 1533.
    EXPECT_EQ(BookVerseRange("Genesis"), (VerseRange{0, 1533}));
    const VerseRange psalms = BookVerseRange("Psalms");
    EXPECT_EQ(psalms.end - psalms.first, 2461);
    const VerseRange rev = BookVerseRange("Revelation");
    EXPECT_EQ(rev.end - rev.first, 404);
    const VerseRange john2 = BookVerseRange("2 John");
    EXPECT_EQ(john2.end - john2.first, 13);
    int psalm119 = 0;
    for (VerseIndex i = psalms.first; i < psalms.end; ++i) {
        if (VerseTable[i].starts_with("Psalms 119:")) ++psalm119;
    }
    EXPECT_EQ(psalm119, 176);
    EXPECT_TRUE(VerseTable[psalms.first].starts_with("Psalms 1:1 "));
}

TEST(VerseStore, ChapterCountsSumAndTableAgree) {
    int sum = 0;
    for (int b = 0; b < BookCount; ++b) {
        sum += ChapterCountTable[b];
        // The last verse of each book lies in its last chapter.
        const VerseAddress last = SplitVerseString(VerseTable[BookFirstVerseTable[b + 1] - 1]);
        EXPECT_EQ(last.book, BookNameTable[b]);
        EXPECT_EQ(std::stoi(std::string(last.chapter)), ChapterCountTable[b]) << BookNameTable[b];
    }
    // 1189 chapters in all.
    EXPECT_EQ(sum, 1189);
    EXPECT_EQ(BookNameTable[0], "Genesis");
    EXPECT_EQ(BookNameTable[21], "Song of Solomon");
    EXPECT_EQ(BookNameTable[65], "Revelation");
}

TEST(VerseStore, OneChapterBooks) {
    const struct {
        const char* book;
        int verses;
    } books[] = {{"Obadiah", 21}, {"Philemon", 25}, {"2 John", 13}, {"3 John", 14}, {"Jude", 25}};
    for (const auto& b : books) {
        const VerseRange r = BookVerseRange(b.book);
        EXPECT_EQ(r.end - r.first, b.verses) << b.book;
        // The book name plus " 1:1 " is the name's length plus 5 characters.
        EXPECT_EQ(VerseTable[r.first].substr(0, std::string(b.book).size() + 5), std::string(b.book) + " 1:1 ");
        // The last verse is 1:N with N the verse count, so the single chapter fills the whole
        // range.
        EXPECT_TRUE(VerseTable[r.end - 1].starts_with(std::string(b.book) + " 1:" + std::to_string(b.verses) + " "));
    }
}

TEST(VerseStore, SplittingVerseStrings) {
    // A book name containing spaces stays whole, and brackets stay in the text.
    const VerseAddress song = SplitVerseString("Song of Solomon 2:1 I [am] the rose of Sharon, [and] the lily of the valleys.");
    EXPECT_EQ(song.book, "Song of Solomon");
    EXPECT_EQ(song.chapter, "2");
    EXPECT_EQ(song.verse, "1");
    EXPECT_EQ(song.text, "I [am] the rose of Sharon, [and] the lily of the valleys.");

    const VerseAddress john = SplitVerseString(
        "1 John 5:7 For there are three that bear record in heaven, the Father, the Word, and the Holy Ghost: and "
        "these three are one.");
    // A leading digit belongs to the book name.
    EXPECT_EQ(john.book, "1 John");
    EXPECT_TRUE(john.text.starts_with("For there are three"));

    EXPECT_EQ(VerseTextOf(VerseTable[2]), "And God said, Let there be light: and there was light.");
    // Skips the 6 verses of Psalm 1 and the 12 of Psalm 2 to reach Psalms 3:1, whose title opens
    // the verse text.
    EXPECT_TRUE(VerseTextOf(VerseTable[BookVerseRange("Psalms").first + 6 + 12])
                    .starts_with("<<A Psalm of David, when he fled from Absalom his son.>>"));

    // Malformed strings give empty fields, never a crash.
    EXPECT_EQ(VerseTextOf(""), "");
    // A string without chapter:verse gives empty text, and ":" gives an empty chapter.
    EXPECT_EQ(VerseTextOf("no colon here"), "");
    EXPECT_EQ(SplitVerseString(":").chapter, "");
}

// Scans the whole text once for the conventions the search and renderer rely on.
TEST(VerseStore, TextConventions) {
    int bracketPairs = 0;
    int versesWithBrackets = 0;
    int notes = 0;
    std::size_t longest = 0;
    VerseIndex longestAt = -1;
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        const std::string_view v = VerseTable[i];
        const std::string_view text = VerseTextOf(v);
        ASSERT_FALSE(text.empty());
        // Double spaces are checked on the whole string, reference included.
        EXPECT_EQ(v.find("  "), std::string_view::npos);
        int pairs = 0;
        for (char c : text) {
            // Only letters and this punctuation are allowed. No digits appear, so any digit in a
            // verse string belongs to its reference.
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        std::string_view(" !'(),-.:;<>?[]").find(c) != std::string_view::npos)
                << v;
            // Each '[' counts as one pair, so the totals assume brackets always close.
            if (c == '[') ++pairs;
        }
        bracketPairs += pairs;
        versesWithBrackets += pairs > 0;
        // The search resumes after the "<<" just found, so each note counts once.
        for (auto p = text.find("<<"); p != std::string_view::npos; p = text.find("<<", p + 2)) ++notes;
        // The strict comparison keeps the first of several equally long verses.
        if (v.size() > longest) {
            longest = v.size();
            longestAt = i;
        }
    }
    // This printing has slightly fewer supplied words than the 21,551 / 14,251
    // of the Pure Cambridge Edition count.
    EXPECT_EQ(bracketPairs, 21541);
    EXPECT_EQ(versesWithBrackets, 14250);
    EXPECT_EQ(notes, 132);
    EXPECT_EQ(longest, 545u);
    EXPECT_TRUE(VerseTable[longestAt].starts_with("Esther 8:9 "));
}

TEST(VerseStore, ShortestVerseAndNotesInPlace) {
    const VerseRange john = BookVerseRange("John");
    bool found = false;
    for (VerseIndex i = john.first; i < john.end; ++i) {
        if (VerseTable[i] == "John 11:35 Jesus wept.") found = true;
    }
    EXPECT_TRUE(found);
    // The last Old Testament verse, index 23144, carries its closing note.
    EXPECT_TRUE(VerseTable[23144].ends_with("<<THE END OF THE PROPHETS.>>"));
    const VerseRange psalms = BookVerseRange("Psalms");
    int headings = 0;
    for (VerseIndex i = psalms.first; i < psalms.end; ++i) {
        if (!VerseTable[i].starts_with("Psalms 119:")) continue;
        const std::string_view v = VerseTable[i];
        if (v.starts_with("Psalms 119:1 ")) {
            EXPECT_TRUE(VerseTextOf(v).starts_with("ALEPH. Blessed [are] the undefiled"));
        }
        if (v.starts_with("Psalms 119:169 ")) {
            EXPECT_TRUE(VerseTextOf(v).starts_with("TAU. "));
        }
        const std::string_view text = VerseTextOf(v);
        const auto dot = text.find(". ");
        // A heading opens with a capital word followed by ". " within the first 7 characters, such
        // as "ALEPH. " (dot at 5) or "TAU. " (dot at 3). One heading per 8 verses gives 176 / 8 =
        // 22.
        if (dot != std::string_view::npos && dot <= 6 && text.substr(0, dot).find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos) ++headings;
    }
    EXPECT_EQ(headings, 22);
}

}  // namespace
}  // namespace quillmere
