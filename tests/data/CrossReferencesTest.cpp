/*
 * Checks the generated cross-reference table. Each entry is a string "Book c:v |phrase|list" that
 * SplitCrossReference takes apart. Entries for one verse sit together, in verse order, and
 * CrossReferenceBookRunTable cuts the table into one contiguous run per book. Several tests walk
 * these runs alongside VerseTable with a verse cursor that only moves forward, so they depend on
 * that ordering. PhrasesOf narrows a lookup to one book's run before matching whole references.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CrossReferences.h"
#include "refs/BookNames.h"

namespace quillmere {
namespace {

std::vector<std::string_view> PhrasesOf(std::string_view reference) {
    // Everything before the last space is the book, so "Song of Solomon 2:1" gives "Song of
    // Solomon". When the run lookup does not know the name, the run covers the whole table, so the
    // scan still finds matches, only over more entries.
    const EntryRun run = CrossReferenceBookRun(CanonicalBookName(reference.substr(0, reference.rfind(' '))));
    std::vector<std::string_view> phrases;
    for (int i = run.first; i < run.end; ++i) {
        const CrossReferenceParts p = SplitCrossReference(CrossReferenceTable[i]);
        // The whole reference is compared, so "John 3:1" does not collect the entries of "John
        // 3:16". Phrases come out in table order.
        if (p.reference == reference) phrases.push_back(p.phrase);
    }
    return phrases;
}

// This edition holds 63,673 entries over 29,060 verses (the count the
// program was first built on is 63,682 over 29,055).
TEST(CrossReferences, CountsAndShape) {
    EXPECT_EQ(CrossReferenceCount, 63673);
    int verses = 0;
    std::string_view previous;
    std::size_t longest = 0;
    int perVerse = 0;
    int mostPerVerse = 0;
    for (int i = 0; i < CrossReferenceCount; ++i) {
        const std::string_view e = CrossReferenceTable[i];
        // Exactly two bars per entry, so no phrase can contain a bar and the split into three
        // parts is unambiguous.
        ASSERT_EQ(std::count(e.begin(), e.end(), '|'), 2) << e;
        const CrossReferenceParts p = SplitCrossReference(e);
        ASSERT_FALSE(p.phrase.empty());
        ASSERT_FALSE(p.references.empty());
        // No trailing ';', so the number of ';' plus one is the number of listed references, as
        // counted in WholeVersePhrasesAndListSizes.
        ASSERT_NE(p.references.back(), ';');
        // A new verse starts whenever the reference changes. This counts verses correctly only
        // because the entries of one verse are adjacent, which EntriesFollowVerseOrder checks.
        if (p.reference != previous) {
            ++verses;
            perVerse = 0;
        }
        // perVerse is reset to 0 above and pre-incremented here, so the first entry of a verse
        // counts as 1.
        mostPerVerse = std::max(mostPerVerse, ++perVerse);
        previous = p.reference;
        longest = std::max(longest, e.size());
    }
    EXPECT_EQ(verses, 29060);
    EXPECT_EQ(longest, 549u);
    EXPECT_EQ(mostPerVerse, 12);
}

TEST(CrossReferences, EntriesFollowVerseOrder) {
    // Every entry's reference is the prefix of a verse string of its book,
    // and the verses never go backwards.
    VerseIndex last = 0;
    // BookFirstVerseTable[b + 1] serves as the end of book b, so that table holds BookCount + 1
    // boundaries.
    for (int b = 0; b < BookCount; ++b) {
        const EntryRun run = CrossReferenceBookRunTable[b];
        VerseIndex v = BookFirstVerseTable[b];
        for (int i = run.first; i < run.end; ++i) {
            // The trailing space stops "John 3:1" from matching the verse string of "John 3:16".
            const std::string prefix = std::string(SplitCrossReference(CrossReferenceTable[i]).reference) + " ";
            while (v < BookFirstVerseTable[b + 1] && !VerseTable[v].starts_with(prefix)) ++v;
            // Running off the book's end means the reference names no verse of the book, or it
            // follows an entry for a later verse. The cursor is never moved back.
            ASSERT_LT(v, BookFirstVerseTable[b + 1]) << CrossReferenceTable[i];
            ASSERT_GE(v, last);
            last = v;
        }
    }
}

TEST(CrossReferences, BookRuns) {
    const struct {
        const char* book;
        EntryRun run;
    } rows[] = {{"Genesis", {0, 2530}},        {"Psalms", {24202, 29680}}, {"Ecclesiastes", {31314, 31785}},
                {"Joel", {42876, 43074}},      {"Amos", {43074, 43462}},   {"Revelation", {62430, 63673}}};
    // Psalms spans 29680 - 24202 = 5478 entries, the largest run asserted below.
    for (const auto& r : rows) EXPECT_EQ(CrossReferenceBookRun(r.book), r.run) << r.book;
    int next = 0;
    int largest = 0;
    for (int b = 0; b < BookCount; ++b) {
        const EntryRun run = CrossReferenceBookRunTable[b];
        // Each run begins where the previous one ended, and the last run ends at
        // CrossReferenceCount, so the runs tile the table without gaps or overlap.
        EXPECT_EQ(run.first, next);
        next = run.end;
        largest = std::max(largest, run.end - run.first);
        EXPECT_TRUE(CrossReferenceTable[run.first].starts_with(std::string(BookNameTable[b]) + " "));
    }
    EXPECT_EQ(next, CrossReferenceCount);
    EXPECT_EQ(largest, 5478);
    // The lower-case "john" and the empty string get the whole table rather than an empty run.
    EXPECT_EQ(CrossReferenceBookRun("john"), (EntryRun{0, CrossReferenceCount}));
    EXPECT_EQ(CrossReferenceBookRun(""), (EntryRun{0, CrossReferenceCount}));
}

TEST(CrossReferences, Landmarks) {
    EXPECT_EQ(CrossReferenceTable[0], "Genesis 1:1 |beginning|pr 8:22-24;pr 16:4;mr 13:19;joh 1:1-3;heb 1:10;1jo 1:1");
    EXPECT_TRUE(CrossReferenceTable[CrossReferenceCount - 1].starts_with("Revelation 22:21 |"));
    // Three entries exist for this verse, returned in table order.
    EXPECT_EQ(PhrasesOf("John 3:16"), (std::vector<std::string_view>{"God", "gave", "that whosoever"}));
    EXPECT_TRUE(PhrasesOf("Genesis 1:13").empty());
    EXPECT_EQ(PhrasesOf("Ecclesiastes 1:1"), (std::vector<std::string_view>{"the Preacher", "king"}));
    EXPECT_EQ(PhrasesOf("Amos 1:1").size(), 8u);
    // Index 43074 is both the end of the Joel run and the first Amos entry in the rows of
    // BookRuns.
    EXPECT_TRUE(CrossReferenceTable[43074].starts_with("Amos 1:1 |"));
    EXPECT_TRUE(CrossReferenceTable[43073].starts_with("Joel "));
}

TEST(CrossReferences, WholeVersePhrasesAndListSizes) {
    // Phrases that are the whole verse with its brackets removed.
    int wholeVerse = 0;
    std::size_t mostItems = 0;
    for (int b = 0; b < BookCount; ++b) {
        const EntryRun run = CrossReferenceBookRunTable[b];
        VerseIndex v = BookFirstVerseTable[b];
        for (int i = run.first; i < run.end; ++i) {
            const CrossReferenceParts p = SplitCrossReference(CrossReferenceTable[i]);
            // The scan below has no bound. It relies on every reference naming a verse of its
            // book, as EntriesFollowVerseOrder asserts.
            const std::string prefix = std::string(p.reference) + " ";
            while (!VerseTable[v].starts_with(prefix)) ++v;
            std::string plain;
            // Brackets mark supplied words in the verse text and are dropped before comparing,
            // since a whole-verse phrase is stored without them.
            for (char c : VerseTextOf(VerseTable[v])) {
                if (c != '[' && c != ']') plain += c;
            }
            if (plain == p.phrase) ++wholeVerse;
            // Items are separated by ';' with none trailing, so the count of ';' plus one is the
            // list size.
            mostItems = std::max<std::size_t>(mostItems, std::count(p.references.begin(), p.references.end(), ';') + 1);
        }
    }
    EXPECT_EQ(wholeVerse, 3465);
    EXPECT_EQ(mostItems, 53u);
}

TEST(CrossReferences, SplittingEntries) {
    // The blank before the first bar does not become part of the reference.
    const CrossReferenceParts p = SplitCrossReference("Song of Solomon 2:1 |rose|isa 35:1-2;ho 14:5");
    EXPECT_EQ(p.reference, "Song of Solomon 2:1");
    EXPECT_EQ(p.phrase, "rose");
    EXPECT_EQ(p.references, "isa 35:1-2;ho 14:5");
    // Without bars, the whole string becomes the reference and the other parts stay empty instead
    // of failing.
    const CrossReferenceParts broken = SplitCrossReference("no bars at all");
    EXPECT_EQ(broken.reference, "no bars at all");
    EXPECT_TRUE(broken.phrase.empty());
    EXPECT_TRUE(SplitCrossReference("").reference.empty());
}

}  // namespace
}  // namespace quillmere
