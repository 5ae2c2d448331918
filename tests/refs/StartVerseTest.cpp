// FindStartVerse finds, without a scan, the verse that a scan of the
// range's book with Match would find first.
#include <gtest/gtest.h>

#include <string>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "refs/References.h"

namespace quillmere {
namespace {

// The plain way: every verse of the book through Match.
VerseIndex ScannedStartVerse(ReferenceRange range) {
    // The reference answer is the first verse of the book that Match accepts, or -1 if none does.
    // The range is taken by value, so Match can change this copy without touching the caller's.
    const VerseRange verses = BookVerseRange(range.book);
    for (VerseIndex i = verses.first; i < verses.end; ++i) {
        const std::string_view next = i + 1 < VerseCount ? VerseTable[i + 1] : std::string_view{};
        if (range.Match(VerseTable[i], next)) return i;
    }
    return -1;
}

// Rebuilds "Book c:v" from each verse's own address. FindStartVerse must return exactly that
// verse, so every verse of the table is reachable by its reference.
TEST(FindStartVerse, EveryVerseByItsOwnReference) {
    ReferenceRange range;
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        const VerseAddress a = SplitVerseString(VerseTable[i]);
        ASSERT_TRUE(range.Parse(std::string(a.book) + " " + std::string(a.chapter) + ":" + std::string(a.verse)));
        ASSERT_EQ(FindStartVerse(range), i) << VerseTable[i].substr(0, 30);
    }
}

// Abbreviations, whole chapters, numbers past the end, zero and leading zeros, malformed and
// overflowing numbers, unknown books. For each, the fast lookup must agree with the scan,
// including when both give -1.
TEST(FindStartVerse, SameAnswerAsTheScanForItemsOfEveryShape) {
    const char* items[] = {
        "John 3:16",   "Jn 3:15-17",  "Luke 6-7",     "Luke 6",      "Ps 119",       "Ps 119:176",
        "Ps 119:177",  "Ps 151",      "Ps 0",         "Ps 023",      "Ps 23:01",     "Ps 23:0",
        "Gen 1:1",     "Rev 22:21",   "Rev 22:22",    "Rev 23",      "Jude 1",       "Jude 2",
        "Jude 1:25",   "Jude 1:26",   "Song 1:1",     "1 2",         "1 Samuel 3",   "xyz 1:1",
        "John :16",    "John 3:",     "John 3:-4",    "John -4",     "John 3-",      "John 3:16:17",
        "John 3a:16",  "John 3:16a",  "John 99999999999999999999:1", "John 3:1234", "Obad 1:21",
        "Obad 1:22",   "Esther 8:9",  "Job 42:17",    "Mal 4:6",     "Matt 1:1",     "John 3:16-1",
        "Ex 40:38",    "Lev 1:1",     "song 8",       "Ps 1-150",    "is. 61:1",     "Phm 1",
    };
    ReferenceRange range;
    for (const char* item : items) {
        range.Parse(item);
        const VerseIndex fast = FindStartVerse(range);
        // Parsed a second time so the scan starts from a freshly parsed range, whatever
        // FindStartVerse or the previous item left in it.
        range.Parse(item);
        EXPECT_EQ(fast, ScannedStartVerse(range)) << item;
    }
}

}  // namespace
}  // namespace quillmere
