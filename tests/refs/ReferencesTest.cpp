/*
 * Tests the path a typed reference takes: NormaliseQuery cleans the text in place,
 * LooksLikeReference classifies it, ExpandReferenceList rewrites it as items each ended by ';',
 * and ReferenceRange reads one item and then matches it against a verse or cross-reference table.
 * Parse must run before Match, and Match is called in table order with each line's successor,
 * carrying position and found between calls until Parse resets them. The ScanVerses and
 * ScanCrossReferences helpers drive that loop the way the verse and cross-reference pages do.
 * SplitVerse, checked last, takes a verse line apart and can map a parallel Bible's book name to
 * its canonical one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/CrossReferences.h"
#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "refs/References.h"

namespace quillmere {
namespace {

// ---- NormaliseQuery -------------------------------------------------------

struct TextCase {
    std::string input;
    std::string expected;
};

// NormaliseQuery works in place, so the text is taken by value and the caller's literal stays
// untouched.
std::string Normalised(std::string text) {
    NormaliseQuery(text);
    return text;
}

// Three kinds of input are covered: references, which only lose spacing and stray characters;
// keyword queries, where other characters become single spaces; and commands such as "related:",
// which pass unchanged.
TEST(NormaliseQuery, CleansQueriesUp) {
    const TextCase cases[] = {
        // References keep exactly their own characters.
        {"  John 3 : 16 , 18 ", "John 3:16,18"},
        {"is. 61:1;lk4:18", "is. 61:1;lk 4:18"},
        {"psalm23", "psalm 23"},
        {"Re 21:4; Mt 5:3,9", "Re 21:4;Mt 5:3,9"},
        {"Luke6-7", "Luke 6-7"},
        {"1john3:16", "1john 3:16"},
        {"is.61:1", "is. 61:1"},
        {"song of solomon2:1", "song of solomon 2:1"},
        {"John 3 :16", "John 3:16"},
        {"Mt 5:3 ,  9", "Mt 5:3,9"},
        {"#1 John 3:16", "1 John 3:16"},
        {"  jn 3:16;  ", "jn 3:16"},
        {"John 3:16.", "John 3:16"},
        {"John 3:16,=18", "John 3:16,18"},  // deleted from a reference, not blanked
        // Keyword queries: other characters become spaces.
        {"god's love!", "god\"s love"},
        {"John 3:16 love", "John 3:16 love"},
        {"love    joy", "love joy"},
        {"love\tjoy", "love joy"},
        {"abc&d", "abc d"},
        {"a1b2", "a 1b 2"},
        {"v.2", "v 2"},
        // Commands pass unchanged.
        {"about:help", "about:help"},
        {"view:1080p", "view:1080p"},
        {"related:John 3:16", "related:John 3:16"},
        {"related:jn 3:16-18,20", "related:jn 3:16-18,20"},
        {"related:a&b", "related:ab"},
        {"related:", "related"},  // too short to be a reference; the colon is trimmed
    };
    // The input is printed in quotes so that leading and trailing spaces show in a failure
    // message.
    for (const auto& c : cases) EXPECT_EQ(Normalised(c.input), c.expected) << '"' << c.input << '"';
}

// With no double quote in the query, an apostrophe becomes a double quote. Once a double quote is
// present, each apostrophe becomes a space instead, and a trailing one is left as a space rather
// than trimmed.
TEST(NormaliseQuery, TurnsApostrophesIntoQuotesOnlyWithoutDoubleQuotes) {
    const TextCase cases[] = {
        {"'love one another'", "\"love one another\""},
        {"\"love one another\"", "\"love one another\""},
        {"\"god's love\"", "\"god s love\""},
        {"\"faith\" and 'hope'", "\"faith\" and hope "},
        {"'", "\""},
        {"\"", "\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalised(c.input), c.expected) << c.input;
}

// Each byte above 0x7F, alone or inside a multi-byte sequence, becomes a space, and that space is
// then collapsed and trimmed like any other, so "\x80\xFF" ends up empty.
TEST(NormaliseQuery, HighBytesBecomeSpaces) {
    // The literal is split after \xFF because '3' is a hex digit and would otherwise be read as
    // part of the escape.
    const TextCase cases[] = {
        {"caf\xC3\xA9 love", "caf love"},
        {"\xE2\x80\x9Clove\xE2\x80\x9D", "love"},
        {"\xA0John 3:16\xA0", "John 3:16"},
        {"Jn\xFF" "3:16", "Jn 3:16"},
        {"\x80\xFF", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalised(c.input), c.expected) << c.input;
}

// Each trim pass runs once, in class order, so a character that a later
// pass uncovers stays.
TEST(NormaliseQuery, TrimsEachClassOnceInOrder) {
    // Control bytes such as 0x7F and those below 0x20 are removed at the ends along with the
    // punctuation classes.
    const TextCase cases[] = {
        {"", ""},
        {" ", ""},
        {"!!!", ""},
        {"...", ""},
        {"?!", ""},         // '?' goes in the fourth pass; '!' at the end in the first
        {"(!love)", " love"},  // the '!' uncovered by the third pass stays, then blanks
        {"!?.,;:", " "},    // ".," survive the trims and become spaces
        {"# leading", " leading"},
        {"\x7Flove\x7F", "love"},
        {"\x01\x1F" "love", "love"},
    };
    for (const auto& c : cases) EXPECT_EQ(Normalised(c.input), c.expected) << '"' << c.input << '"';
}

// ---- LooksLikeReference ---------------------------------------------------

TEST(LooksLikeReference, TellsReferencesFromKeywords) {
    // Only the first item of a ';' list decides the result. A missing book, an unknown book such
    // as "Foo", a roman numeral prefix, or a keyword after the reference all make it false.
    const struct {
        const char* text;
        bool reference;
    } cases[] = {
        {"John 3:16", true},
        {"1 john 3:16", true},
        {"Song of Solomon 2:1", true},
        {"Jn. 3:16", true},
        {"Ps 23", true},
        {"is. 61:1;lk 4:18", true},
        {"John 3:16,18", true},
        {"John 3:16;love 4", true},   // only the first reference counts
        {"1 John 3:16,18;Mark 1:1", true},
        {"John", false},
        {"love one another", false},
        {"3:16", false},
        {"John 3:16 love", false},
        {"love 3:16;John 3:16", false},
        {"Foo 3:16", false},
        {"I Timothy 3:16", false},
        {"", false},
        {" 3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksLikeReference(c.text), c.reference) << c.text;
}

// ---- ExpandReferenceList --------------------------------------------------

TEST(ExpandReferenceList, WritesOneReferencePerItem) {
    // A bare number after ',' or ';' borrows from the item before it. After a chapter and verse it
    // is a verse of the same chapter, so "John 3:16,18" gives John 3:18. After a chapter alone it
    // is a chapter, so "Luke 6,8" gives Luke 8. A chapter:verse borrows only the book, so "John
    // 3:16,4:2" gives John 4:2.
    const TextCase cases[] = {
        {"John 3:16", "John 3:16;"},
        {"John 3:16,18;Mark 1:1", "John 3:16;John 3:18;Mark 1:1;"},
        {"John 3:16;18", "John 3:16;John 3:18;"},
        {"John 3:16,18", "John 3:16;John 3:18;"},
        {"John 3:16,18,20", "John 3:16;John 3:18;John 3:20;"},
        {"Luke 6,8", "Luke 6;Luke 8;"},
        {"John 3:16,4:2", "John 3:16;John 4:2;"},
        {"Luke 6,8:3", "Luke 6;Luke 8:3;"},
        {"ec 11:9;ps 96:13;", "ec 11:9;ps 96:13;"},
        {"Re 21:4;Mt 5:3,9", "Re 21:4;Mt 5:3;Mt 5:9;"},
        {"is. 61:1;lk 4:18", "is. 61:1;lk 4:18;"},
        {"John 3:16;  18", "John 3:16;John 3:18;"},
        {"1 John 3:16, 18", "1 John 3:16;1 John 3:18;"},
        {"Song of Solomon 2:1,3;Ps 23", "Song of Solomon 2:1;Song of Solomon 2:3;Ps 23;"},
        {"John 3:16;Luke 6,8", "John 3:16;Luke 6;Luke 8;"},
        {"John 3:16,4:2,5", "John 3:16;John 4:2;John 4:5;"},
        {";John 3:16", "John 3:16;"},
        {"3:16;John 1:1", "3:16;John 1:1;"},  // a letterless first item stays on its own
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandReferenceList(c.input), c.expected) << c.input;
}

// Returns the pieces before each ';'. Text after the last ';' is dropped, which suits
// ExpandReferenceList output because it ends every item with ';'. An empty piece between ";;" is
// kept as an empty string.
std::vector<std::string> Items(std::string_view list) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t end; (end = list.find(';', start)) != std::string_view::npos; start = end + 1) {
        items.emplace_back(list.substr(start, end - start));
    }
    return items;
}

// For any odd input the output must hold no ',' and must be empty or end in ';', so Items recovers
// every item.
TEST(ExpandReferenceList, OddListsStayFinite) {
    const char* const odd[] = {",", ";", ",,,", ";;", "John 3:16;;Mark 1:1", ",John 3:16",
                               "a,b,c", "3:16,4:2", "John,", "John 3:16,", "::,::"};
    for (const char* text : odd) {
        const std::string list = ExpandReferenceList(text);
        EXPECT_EQ(list.find(','), std::string::npos) << text;
        EXPECT_TRUE(list.empty() || list.back() == ';') << text;
    }
    // Only the first and last items are checked, so an empty item from ";;" may or may not appear
    // between them.
    const auto items = Items(ExpandReferenceList("John 3:16;;Mark 1:1"));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "John 3:16");
    EXPECT_EQ(items.back(), "Mark 1:1");
}

// ---- ReferenceRange parse -------------------------------------------------

struct ParseCase {
    const char* item;
    const char* book;
    const char* chapterStart;
    const char* verseStart;
    const char* chapterEnd;
    const char* verseEnd;
    const char* displayRef;
    const char* startPrefix;
    // The position Parse leaves before any Match: SingleVerse for a lone verse, NotStarted
    // otherwise.
    int position;
};

TEST(ReferenceRangeParse, FillsEveryField) {
    // A chapter range starts at verse 1 and leaves verseEnd empty, so "Luke 6-7" gives the prefix
    // "Luke 6:1 ". An unknown book such as "xyz" is kept as typed and still parses.
    const ParseCase cases[] = {
        {"Jn 3:15-17", "John", "3", "15", "3", "17", "John 3:15-17", "John 3:15 ", NotStarted},
        {"Luke 6-7", "Luke", "6", "1", "7", "", "Luke 6-7", "Luke 6:1 ", NotStarted},
        {"Genesis 1", "Genesis", "1", "1", "1", "", "Genesis 1", "Genesis 1:1 ", NotStarted},
        {"jn 3:16", "John", "3", "16", "3", "16", "John 3:16", "John 3:16 ", SingleVerse},
        {"1 john 5:7", "1 John", "5", "7", "5", "7", "1 John 5:7", "1 John 5:7 ", SingleVerse},
        {"song of solomon 2:1", "Song of Solomon", "2", "1", "2", "1", "Song of Solomon 2:1",
         "Song of Solomon 2:1 ", SingleVerse},
        {"Luke 6-6", "Luke", "6", "1", "6", "", "Luke 6-6", "Luke 6:1 ", NotStarted},
        // No form crosses chapters: the end reads as verse 4 of chapter 3.
        {"John 3:16-4:2", "John", "3", "16", "3", "4:2", "John 3:16-4:2", "John 3:16 ", NotStarted},
        {"xyz 3:16", "xyz", "3", "16", "3", "16", "xyz 3:16", "xyz 3:16 ", SingleVerse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ReferenceRange r;
        // Stale values are set first, so each case shows that Parse resets found and position.
        r.found = true;
        r.position = LastVerse;
        EXPECT_TRUE(r.Parse(c.item));
        EXPECT_EQ(r.book, c.book);
        EXPECT_EQ(r.chapterStart, c.chapterStart);
        EXPECT_EQ(r.verseStart, c.verseStart);
        EXPECT_EQ(r.chapterEnd, c.chapterEnd);
        EXPECT_EQ(r.verseEnd, c.verseEnd);
        EXPECT_EQ(r.sourceText, c.item);
        EXPECT_EQ(r.displayRef, c.displayRef);
        EXPECT_EQ(r.startPrefix, c.startPrefix);
        EXPECT_EQ(r.position, c.position);
        EXPECT_FALSE(r.found);
    }
}

// ---- ReferenceRange match over the real tables ----------------------------

struct Hit {
    int index;
    int position;
    // The defaulted comparison lets whole hit vectors be compared in one expectation.
    friend bool operator==(const Hit&, const Hit&) = default;
};

// Lets gtest print Hits in failure messages.
std::ostream& operator<<(std::ostream& out, const Hit& h) {
    return out << '{' << h.index << ", " << h.position << '}';
}

// Resolves one item as the verse page does: the book's verses, each with
// its successor in the table, stopping after a single or last verse.
std::vector<Hit> ScanVerses(std::string_view item, bool stopEarly = true) {
    ReferenceRange r;
    r.Parse(item);
    // Only the book's run of the table is scanned, so an unknown or empty book scans nothing.
    const VerseRange book = BookVerseRange(r.book);
    std::vector<Hit> hits;
    for (VerseIndex i = book.first; i < book.end; ++i) {
        // The table's last line gets an empty successor, which Match must accept as the end.
        const std::string_view next = i + 1 < VerseCount ? VerseTable[i + 1] : std::string_view{};
        if (!r.Match(VerseTable[i], next)) continue;
        hits.push_back({i, r.position});
        // Without stopEarly the scan goes on to the end of the book, which shows whether Match
        // itself refuses verses after the range.
        if (stopEarly && (r.position == SingleVerse || r.position == LastVerse)) break;
    }
    return hits;
}

// As the cross-reference page does: every entry of the book, no early stop.
std::vector<Hit> ScanCrossReferences(std::string_view item) {
    ReferenceRange r;
    r.Parse(item);
    // Cross-reference entries are scanned over their own book run, and every match is kept because
    // one verse can own several entries.
    const EntryRun run = CrossReferenceBookRun(r.book);
    std::vector<Hit> hits;
    for (int i = run.first; i < run.end; ++i) {
        const std::string_view next =
            i + 1 < CrossReferenceCount ? CrossReferenceTable[i + 1] : std::string_view{};
        if (r.Match(CrossReferenceTable[i], next)) hits.push_back({i, r.position});
    }
    return hits;
}

// A run of consecutive verses: first, then middles, then last.
void ExpectRun(const std::vector<Hit>& hits, VerseIndex first, VerseIndex last) {
    // An ASSERT is used so that a wrong count stops the test before each hit is compared one by
    // one.
    ASSERT_EQ(hits.size(), static_cast<std::size_t>(last - first + 1));
    for (std::size_t k = 0; k < hits.size(); ++k) {
        // The first hit must be FirstVerse, the last LastVerse, and all between MiddleVerse, so
        // three hits give First, Middle, Last.
        const int expected = k == 0 ? FirstVerse : k + 1 == hits.size() ? LastVerse : MiddleVerse;
        EXPECT_EQ(hits[k], (Hit{first + static_cast<int>(k), expected}));
    }
}

// Indices into VerseTable; the tests below confirm several of them with starts_with.
constexpr VerseIndex John3_15 = 26135;
constexpr VerseIndex John3_16 = 26136;
constexpr VerseIndex Luke6_1 = 25147;
constexpr VerseIndex Luke7_1 = 25196;
constexpr VerseIndex Luke7_50 = 25245;
constexpr VerseIndex Psalm23_1 = 14236;
constexpr VerseIndex LastVerseIndex = VerseCount - 1;

TEST(ReferenceRangeMatch, ChapterRange) {
    // The query passes through NormaliseQuery and ExpandReferenceList exactly as a typed query
    // would; "Luke6-7" alone would not parse.
    const std::string query = Normalised("Luke6-7");
    ASSERT_EQ(query, "Luke 6-7");
    const auto hits = ScanVerses(Items(ExpandReferenceList(query)).at(0));
    ExpectRun(hits, Luke6_1, Luke7_50);
    EXPECT_TRUE(VerseTable[Luke6_1].starts_with("Luke 6:1 "));
    EXPECT_TRUE(VerseTable[Luke7_50].starts_with("Luke 7:50 "));
    // Luke 7:1 is hit 25196 - 25147 = 49 of the run, so it is reported as a middle verse and not
    // as a new first.
    EXPECT_EQ(hits.at(Luke7_1 - Luke6_1), (Hit{Luke7_1, MiddleVerse}));
}

TEST(ReferenceRangeMatch, VerseRange) {
    ExpectRun(ScanVerses("Jn 3:15-17"), John3_15, John3_15 + 2);
    EXPECT_TRUE(VerseTable[John3_15 + 2].starts_with("John 3:17 "));
}

// Genesis 1 covers indices 0 to 30, which is 31 verses; Psalm 23 has six verses and Psalm 119 has
// 176.
TEST(ReferenceRangeMatch, WholeChapters) {
    const auto genesis = ScanVerses("Genesis 1");
    ExpectRun(genesis, 0, 30);
    EXPECT_TRUE(VerseTable[30].starts_with("Genesis 1:31 "));
    ExpectRun(ScanVerses("Ps 23"), Psalm23_1, Psalm23_1 + 5);
    EXPECT_TRUE(VerseTable[Psalm23_1].starts_with("Psalms 23:1 "));
    EXPECT_EQ(ScanVerses("Psalm 119").size(), 176u);
    ExpectRun(ScanVerses("Jude 1"), 30673, 30697);  // ends where Revelation begins
}

// Revelation 22 is the last 21 lines, and chapters 21 and 22 together are the last 48, which
// exercises the empty successor after the final line.
TEST(ReferenceRangeMatch, EndOfTheTable) {
    ExpectRun(ScanVerses("Revelation 22"), LastVerseIndex - 20, LastVerseIndex);
    ExpectRun(ScanVerses("Rev 22:20-21"), LastVerseIndex - 1, LastVerseIndex);
    ExpectRun(ScanVerses("Re 21-22"), LastVerseIndex - 47, LastVerseIndex);
    EXPECT_EQ(ScanVerses("Re 22:21"), (std::vector<Hit>{{LastVerseIndex, SingleVerse}}));
}

TEST(ReferenceRangeMatch, SingleVerse) {
    EXPECT_EQ(ScanVerses("jn 3:16"), (std::vector<Hit>{{John3_16, SingleVerse}}));
    // Even with stopEarly off there is only one hit, so Match itself stops after a single verse.
    EXPECT_EQ(ScanVerses("jn 3:16", false), (std::vector<Hit>{{John3_16, SingleVerse}}));
    EXPECT_EQ(ScanVerses("Genesis 1:1"), (std::vector<Hit>{{0, SingleVerse}}));
}

TEST(ReferenceRangeMatch, MissingChaptersAndVersesMatchNothing) {
    for (const char* item : {"Jude 5", "John 3:40", "John 22", "John 22:1-3", "Obadiah 2-3",
                             "John 0", "Foo 3:16", "I Timothy 3:16"}) {
        // stopEarly is off, so a stray match anywhere in the book would show up.
        EXPECT_TRUE(ScanVerses(item, false).empty()) << item;
    }
}

// A range whose start already reaches its end shows the start verse alone.
TEST(ReferenceRangeMatch, RangeEndingAtItsStartIsASingleVerse) {
    const struct {
        const char* item;
        VerseIndex verse;
    } cases[] = {
        {"John 3:16-16", John3_16},
        {"Ps 23:6-10", Psalm23_1 + 5},  // Psalm 23 has six verses
        {"John 3:16-4:2", John3_16},    // the end reads as verse 4 of chapter 3
        {"John 3:16-10", John3_16},     // an end before the start
        {"Rev 22:21-22", LastVerseIndex},
        {"Luke 6-5", Luke6_1},
    };
    // Each case is checked both with and without the early stop, so Match must end the range at
    // the start verse itself.
    for (const auto& c : cases) {
        const std::vector<Hit> expected{{c.verse, SingleVerse}};
        EXPECT_EQ(ScanVerses(c.item), expected) << c.item;
        EXPECT_EQ(ScanVerses(c.item, false), expected) << c.item;
    }
    // A range that does go on is untouched.
    ExpectRun(ScanVerses("John 3:16-17"), John3_16, John3_16 + 1);
}

// Takes the phrase field of the cross-reference entry behind each hit.
std::vector<std::string_view> Phrases(const std::vector<Hit>& hits) {
    std::vector<std::string_view> phrases;
    for (const Hit& h : hits) phrases.push_back(SplitCrossReference(CrossReferenceTable[h.index]).phrase);
    return phrases;
}

// A plain scan of the whole table that does not use Match, giving the expected set independently.
std::vector<int> EntriesStartingWith(std::string_view prefix) {
    std::vector<int> entries;
    for (int i = 0; i < CrossReferenceCount; ++i) {
        if (CrossReferenceTable[i].starts_with(prefix)) entries.push_back(i);
    }
    return entries;
}

std::vector<int> Indices(const std::vector<Hit>& hits) {
    std::vector<int> indices;
    for (const Hit& h : hits) indices.push_back(h.index);
    return indices;
}

// "John 3:16-16" and "Jn 3:16-4:2" both shrink to John 3:16 alone, because the end does not pass
// the start.
TEST(ReferenceRangeMatch, CrossReferencesCollectEveryEntryOfAVerse) {
    const std::vector<std::string_view> john316{"God", "gave", "that whosoever"};
    // The trailing " |" ends the reference, so this prefix cannot match entries of another verse
    // such as John 3:160.
    const std::vector<int> entries = EntriesStartingWith("John 3:16 |");
    for (const char* item : {"John 3:16", "John 3:16-16", "Jn 3:16-4:2"}) {
        const auto hits = ScanCrossReferences(item);
        EXPECT_EQ(Phrases(hits), john316) << item;
        EXPECT_EQ(Indices(hits), entries) << item;
    }

    // A range over several verses ends at the last entry of its last verse.
    std::vector<int> range = EntriesStartingWith("John 3:15 |");
    for (const char* verse : {"John 3:16 |", "John 3:17 |"}) {
        const auto more = EntriesStartingWith(verse);
        range.insert(range.end(), more.begin(), more.end());
    }
    const auto hits = ScanCrossReferences("Jn 3:15-17");
    EXPECT_EQ(Indices(hits), range);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().position, FirstVerse);
    EXPECT_EQ(hits.back().position, LastVerse);
}

TEST(ReferenceRangeMatch, CrossReferencesReachTheEndOfTheTable) {
    const auto hits = ScanCrossReferences("Revelation 22:21");
    ASSERT_FALSE(hits.empty());
    // The range's last match is the table's final entry, which Match sees with an empty successor.
    EXPECT_EQ(hits.back().index, CrossReferenceCount - 1);
}

TEST(ReferenceRangeMatch, ParseResetsAUsedRange) {
    ReferenceRange r;
    r.Parse("Jn 3:15-17");
    // Three matches walk the whole range, so the third one leaves position at LastVerse.
    for (VerseIndex i = John3_15; i < John3_15 + 3; ++i) r.Match(VerseTable[i], VerseTable[i + 1]);
    ASSERT_EQ(r.position, LastVerse);
    EXPECT_FALSE(r.Match(VerseTable[John3_15 + 3], VerseTable[John3_15 + 4]));
    // found is set by hand so the next Parse can be seen to clear it.
    r.found = true;
    r.Parse("Jn 3:15-17");
    EXPECT_EQ(r.position, NotStarted);
    EXPECT_FALSE(r.found);
    EXPECT_TRUE(r.Match(VerseTable[John3_15], VerseTable[John3_15 + 1]));
    EXPECT_EQ(r.position, FirstVerse);

    // Parsing the range's own text again (a view into itself) gives the same range.
    r.Parse(r.sourceText);
    EXPECT_EQ(r.sourceText, "Jn 3:15-17");
    EXPECT_EQ(r.displayRef, "John 3:15-17");
    r.Parse(r.displayRef);
    EXPECT_EQ(r.startPrefix, "John 3:15 ");
}

TEST(ReferenceRangeMatch, UnparseableItemsMatchNothing) {
    for (const char* item : {"3:16", "John", "", "Luke6-7"}) {
        SCOPED_TRACE(item);
        ReferenceRange r;
        EXPECT_FALSE(r.Parse(item));
        // On failure displayRef and sourceText still hold the item as given, while book stays
        // empty, so both scans find nothing.
        EXPECT_EQ(r.displayRef, item);
        EXPECT_EQ(r.sourceText, item);
        EXPECT_TRUE(r.book.empty());
        EXPECT_TRUE(ScanVerses(item, false).empty());
        EXPECT_TRUE(ScanCrossReferences(item).empty());
    }
}

// Whole queries, as the verse page resolves them item by item; an item
// that cannot be parsed contributes nothing and stops nothing.
TEST(ReferenceRangeMatch, QueriesResolveItemByItem) {
    const struct {
        const char* query;
        std::vector<VerseIndex> verses;
    } cases[] = {
        {"is. 61:1;lk4:18", {18844, 25081}},
        {"John 3:16,18;Mark 1:1", {John3_16, John3_16 + 2, 24216}},
        {"John 3:16;18", {John3_16, John3_16 + 2}},
        {"John 3:16;John;Mark 1:1", {John3_16, 24216}},
    };
    for (const auto& c : cases) {
        std::string query = c.query;
        NormaliseQuery(query);
        std::vector<VerseIndex> verses;
        // The bare "John" item fails to parse and adds no verses, while the items before and after
        // it still resolve.
        for (const std::string& item : Items(ExpandReferenceList(query))) {
            for (const Hit& h : ScanVerses(item)) verses.push_back(h.index);
        }
        EXPECT_EQ(verses, c.verses) << c.query;
    }
    // A list that starts without a book (as a cross-reference list might).
    std::vector<VerseIndex> verses;
    // The book-less first item stays on its own and matches nothing; only Mark 1:1 resolves.
    for (const std::string& item : Items(ExpandReferenceList("3:16;Mark 1:1"))) {
        for (const Hit& h : ScanVerses(item)) verses.push_back(h.index);
    }
    EXPECT_EQ(verses, std::vector<VerseIndex>{24216});
}

TEST(ReferenceRangeMatch, StrangeItemsNeverCrash) {
    const char* const items[] = {"John 3-4:5", "John -", "John :", " 4:2", "x-y 3:16",
                                 "John 3:99999999999999999999999-1", "John 3:16-", "Luke 6-",
                                 "John 3:-", "John ", " ", "John 3:16 -", "- 3"};
    for (const char* item : items) {
        ReferenceRange r;
        r.Parse(item);
        // Match runs over the whole table, across books, to show that no item leaves it in a state
        // that crashes.
        for (VerseIndex i = 0; i < VerseCount; ++i) {
            r.Match(VerseTable[i], i + 1 < VerseCount ? VerseTable[i + 1] : std::string_view{});
        }
    }
    // Random bytes through the whole road of a reference query.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 300; ++n) {
        std::string text;
        // The top five bits of a step give a length from 0 to 31.
        const int length = static_cast<int>((seed = seed * 1664525u + 1013904223u) >> 27);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte of each step gives any byte value from 0 to 255.
            text += static_cast<char>(seed >> 24);
        }
        NormaliseQuery(text);
        for (const std::string& item : Items(ExpandReferenceList(text))) {
            ReferenceRange r;
            r.Parse(item);
            const VerseRange book = BookVerseRange(r.book);
            for (VerseIndex i = book.first; i < book.end; ++i) {
                r.Match(VerseTable[i], i + 1 < VerseCount ? VerseTable[i + 1] : std::string_view{});
            }
        }
    }
}

// ---- SplitVerse -----------------------------------------------------------

TEST(SplitVerse, TakesAVerseApart) {
    const struct {
        std::string verse;
        const char* book;
        const char* chapter;
        const char* number;
    } cases[] = {
        {std::string(VerseTable[John3_16]), "John", "3", "16"},
        {"Song of Solomon 2:1 I [am] the rose of Sharon, [and] the lily of the valleys.",
         "Song of Solomon", "2", "1"},
        {"1 John 5:7 For there are three that bear record in heaven, the Father, the Word, and "
         "the Holy Ghost: and these three are one.",
         "1 John", "5", "7"},
    };
    for (const auto& c : cases) {
        VerseParts parts;
        SplitVerse(c.verse, parts);
        EXPECT_EQ(parts.book, c.book);
        EXPECT_EQ(parts.chapter, c.chapter);
        EXPECT_EQ(parts.verse, c.number);
        // The text part must agree with VerseTextOf for the same line.
        EXPECT_EQ(parts.text, VerseTextOf(c.verse));
        EXPECT_EQ(parts.full, c.verse);
        EXPECT_EQ(parts.linkBook, c.book);
    }
    VerseParts john;
    SplitVerse(VerseTable[John3_16], john);
    EXPECT_TRUE(john.text.starts_with("For God so loved the world"));
}

TEST(SplitVerse, EmptyStringGivesEmptyParts) {
    VerseParts parts;
    // The fields are filled first so the test shows that SplitVerse clears every old value.
    SplitVerse(VerseTable[John3_16], parts);
    SplitVerse("", parts);
    for (const std::string* field :
         {&parts.book, &parts.chapter, &parts.verse, &parts.text, &parts.full, &parts.linkBook}) {
        EXPECT_TRUE(field->empty());
    }
}

TEST(SplitVerse, EveryVerseOfTheTableReassembles) {
    VerseParts parts;
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        SplitVerse(VerseTable[i], parts);
        // The parts must rebuild the line exactly, as book, space, chapter, colon, verse, space,
        // text.
        const std::string rebuilt = parts.book + ' ' + parts.chapter + ':' + parts.verse + ' ' + parts.text;
        ASSERT_EQ(rebuilt, VerseTable[i]);
        // Every book name that occurs in the table must have a positive book number.
        ASSERT_GT(BookNumber(parts.book), 0) << VerseTable[i];
        ASSERT_EQ(parts.linkBook, parts.book);
    }
}

// The book names of a parallel Bible, in canonical order (made up).
std::vector<std::string> ParallelNames() {
    std::vector<std::string> names;
    // Position b in the list stands for canonical book b.
    for (int b = 1; b <= BookCount; ++b) names.push_back("Liber " + std::to_string(b));
    // Both 1 Samuel's and 2 Samuel's slots hold "Samuel", and lookup maps the name to the first
    // slot, 1 Samuel.
    names[8] = "Samuel";  // the same name twice: the first position wins
    names[9] = "Samuel";
    names[21] = "Hohelied Salomos";
    names[42] = "Johannes";
    return names;
}

TEST(SplitVerse, ParallelBookNamesLinkUnderCanonicalNames) {
    const std::vector<std::string> names = ParallelNames();
    const struct {
        const char* verse;
        const char* book;
        const char* linkBook;
    } cases[] = {
        {"Johannes 3:16 Denn also hat Gott die Welt geliebt", "Johannes", "John"},
        {"Hohelied Salomos 2:1 Ich bin eine Blume zu Saron", "Hohelied Salomos", "Song of Solomon"},
        {"Samuel 3:4 Und der Herr rief Samuel", "Samuel", "1 Samuel"},
        {"Liber 66 22:21 Gratia", "Liber 66", "Revelation"},
        {"Liber 1 1:1 In principio", "Liber 1", "Genesis"},
        {"John 3:16 For God so loved the world", "John", "John"},  // not a parallel name
    };
    for (const auto& c : cases) {
        VerseParts parts;
        // book keeps the name as written, and linkBook gets the canonical name at the same
        // position in the list.
        SplitVerse(c.verse, parts, names);
        EXPECT_EQ(parts.book, c.book);
        EXPECT_EQ(parts.linkBook, c.linkBook);
    }

    VerseParts parts;
    // Without a parallel Bible shown, the name is taken as written.
    SplitVerse("Johannes 3:16 Denn also hat Gott die Welt geliebt", parts);
    EXPECT_EQ(parts.linkBook, "Johannes");
    // A short list maps what it holds.
    const std::vector<std::string> few{"Erstes", "Zweites"};
    SplitVerse("Zweites 2:1 Text", parts, few);
    // "Zweites" is at index 1 of the short list, so it links as the second canonical book, Exodus.
    EXPECT_EQ(parts.linkBook, "Exodus");
}

}  // namespace
}  // namespace quillmere
