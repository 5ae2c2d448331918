/*
 * Tests the book-name tables and their lookups. It checks the alias table's size, its uniqueness
 * and its link to canonical names. It checks how typed text is cut down to a lookup key, which
 * typed forms resolve to a canonical name, and what text that names no book gives back. It also
 * checks how each canonical name maps to its 1-based number and to its slice of the verse table.
 * BookNameTable, BookAliasTable and VerseTable are read directly, so these tests also fix their
 * order and contents.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "data/VerseStore.h"
#include "data/AsciiText.h"
#include "refs/BookNames.h"

namespace quillmere {
namespace {

TEST(BookAliasTable, HasAllRowsAndNoAliasTwiceIgnoringCase) {
    // The alias table must hold exactly 170 rows, with "Gen" first and "Rev" last, so adding or
    // removing a row breaks this test.
    ASSERT_EQ(std::size(BookAliasTable), 170u);
    std::set<std::string> seen;
    for (const auto& row : BookAliasTable) {
        // Aliases are compared after AsciiLower, so "Gen" and "gen" count as one alias, and
        // set::insert reports false on the repeat.
        EXPECT_TRUE(seen.insert(AsciiLower(row.alias)).second) << "duplicate alias " << row.alias;
        // BookNumber gives -1 for any text that is not an exact canonical name, so each row's
        // canonical must be spelled exactly as in BookNameTable.
        EXPECT_GT(BookNumber(row.canonical), 0) << row.canonical << " is not a book";
    }
    EXPECT_EQ(BookAliasTable[0].alias, "Gen");
    EXPECT_EQ(BookAliasTable[169].alias, "Rev");
    EXPECT_EQ(BookAliasTable[169].canonical, "Revelation");
}

TEST(BookAliasTable, EveryNameWithSpacesHasItsSpacelessAlias) {
    for (std::string_view name : BookNameTable) {
        // Only names with a space need a joined alias: "1 John" must have a row "1John" mapping to
        // "1 John", which is how "1john" resolves.
        if (name.find(' ') == std::string_view::npos) continue;
        std::string joined;
        for (char c : name) {
            if (c != ' ') joined += c;
        }
        bool found = false;
        for (const auto& row : BookAliasTable) {
            found = found || (row.alias == joined && row.canonical == name);
        }
        EXPECT_TRUE(found) << name;
    }
}

struct KeyCase {
    const char* text;
    const char* key;
};

TEST(BookLookupKey, DropsOneTrailingDotAndAllSpaces) {
    // The final-dot check runs on the raw text, before spaces are removed. In "Jn. " the last
    // character is a space, so the dot survives as "jn.", and "Gen.." loses only one dot. Bytes
    // outside ASCII keep their value.
    const KeyCase cases[] = {
        {"Jn.", "jn"},
        {"Gen..", "gen."},
        {"Song of Sol omon", "songofsolomon"},
        {" 1 Jn ", "1jn"},
        {"Jn. ", "jn."},  // the dot is not last, so it stays
        {".", ""},
        {"", ""},
        {"\xC9sa\xEF.", "\xC9sa\xEF"},
    };
    for (const auto& c : cases) EXPECT_EQ(BookLookupKey(c.text), c.key) << '"' << c.text << '"';
}

struct NameCase {
    const char* text;
    const char* canonical;
};

TEST(CanonicalBookName, ResolvesTypedForms) {
    const NameCase cases[] = {
        {"Jn.", "John"},
        {"jn", "John"},
        {"JN", "John"},
        {"John", "John"},
        {"1 john", "1 John"},
        {"1john", "1 John"},
        {"I John", "1 John"},
        {"1 Jn", "1 John"},
        {"song of solomon", "Song of Solomon"},
        {"Song", "Song of Solomon"},
        {"SO", "Song of Solomon"},
        {"Song of Sol omon", "Song of Solomon"},
        {"Psalm", "Psalms"},
        {"psalms", "Psalms"},
        {"Acts of the Apostles", "Acts"},
        {"Revelation of John", "Revelation"},
        {"1st Thessalonians", "1 Thessalonians"},
        {"2nd Thessalonians", "2 Thessalonians"},
        {"Ecc.", "Ecclesiastes"},
        {"Jud", "Judges"},
        {"Jude", "Jude"},
        {"Jd", "Jude"},
        {"genesis", "Genesis"},
        {"is.", "Isaiah"},
        {"III John", "3 John"},
    };
    // Both functions must agree: each form counts as a book name and maps to its canonical
    // spelling.
    for (const auto& c : cases) {
        EXPECT_TRUE(IsBookName(c.text)) << c.text;
        EXPECT_EQ(CanonicalBookName(c.text), c.canonical) << c.text;
    }
}

TEST(CanonicalBookName, NonNamesGiveTheirLookupKey) {
    // Text that names no book gives back its lookup key, so "Foo Bar" gives "foobar" and "xyz."
    // gives "xyz". A chapter number, as in "Gen 1", keeps the text from being a name.
    const NameCase cases[] = {
        {"I Chronicles", "ichronicles"},
        {"I Timothy", "itimothy"},
        {"1st Peter", "1stpeter"},
        {"Gen..", "gen."},
        {"xyz.", "xyz"},
        {"Foo Bar", "foobar"},
        {"Gen 1", "gen1"},
        {"Joh n3", "john3"},
        {"", ""},
        {"\xC9zra", "\xC9zra"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsBookName(c.text)) << c.text;
        EXPECT_EQ(CanonicalBookName(c.text), c.canonical) << c.text;
    }
}

TEST(CanonicalBookName, EveryCanonicalNameResolvesToItself) {
    for (std::string_view name : BookNameTable) {
        EXPECT_EQ(CanonicalBookName(name), name);
        std::string upper(name);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        // Uppercase plus a final dot, as in "SONG OF SOLOMON.", still gives the canonical name,
        // because the key is lowercased and loses one trailing dot.
        EXPECT_EQ(CanonicalBookName(upper + "."), name) << upper;
    }
}

// The book abbreviations of the cross-reference lists, in book order.
TEST(CanonicalBookName, CrossReferenceAbbreviationsNameTheBooksInOrder) {
    // Index b is the 0-based book position, so abbreviations[b] must resolve to BookNameTable[b].
    // For example, "jud" gives Judges and "jude" gives Jude.
    const char* const abbreviations[BookCount] = {
        "ge",  "ex",  "le",  "nu",  "de",  "jos", "jud", "ru",  "1sa", "2sa", "1ki",
        "2ki", "1ch", "2ch", "ezr", "ne",  "es",  "job", "ps",  "pr",  "ec",  "so",
        "isa", "jer", "la",  "eze", "da",  "ho",  "joe", "am",  "ob",  "jon", "mic",
        "na",  "hab", "zep", "hag", "zec", "mal", "mt",  "mr",  "lu",  "joh", "ac",
        "ro",  "1co", "2co", "ga",  "eph", "php", "col", "1th", "2th", "1ti", "2ti",
        "tit", "phm", "heb", "jas", "1pe", "2pe", "1jo", "2jo", "3jo", "jude", "re",
    };
    for (int b = 0; b < BookCount; ++b) {
        EXPECT_EQ(CanonicalBookName(abbreviations[b]), BookNameTable[b]) << abbreviations[b];
    }
}

struct RangeCase {
    const char* name;
    VerseRange range;
};

TEST(BookVerseRange, GivesEachBooksVerses) {
    // Ranges are half-open: Genesis covers verses 0 to 1532 and Exodus starts at 1533. A name that
    // is not exactly canonical gives the whole table, 0 to 31102.
    const RangeCase cases[] = {
        {"Genesis", {0, 1533}},       {"Exodus", {1533, 2746}},
        {"Psalms", {13940, 16401}},   {"Daniel", {21738, 22095}},
        {"Hosea", {22095, 22292}},    {"Malachi", {23090, 23145}},
        {"Matthew", {23145, 24216}},  {"John", {26045, 26924}},
        {"Acts", {26924, 27931}},     {"2 John", {30646, 30659}},
        {"Jude", {30673, 30698}},     {"Revelation", {30698, 31102}},
        // The lookup is exact: only canonical names name a book.
        {"john", {0, 31102}},         {"Jn", {0, 31102}},
        {"SongofSolomon", {0, 31102}}, {"", {0, 31102}},
    };
    for (const auto& c : cases) EXPECT_EQ(BookVerseRange(c.name), c.range) << c.name;
}

TEST(BookVerseRange, RangesTileTheTableAlongBookBoundaries) {
    // Each book's range must start where the previous one ended, so the ranges cover the table
    // with no gap or overlap.
    VerseIndex expectedFirst = 0;
    for (int b = 0; b < BookCount; ++b) {
        const std::string name(BookNameTable[b]);
        const VerseRange r = BookVerseRange(name);
        ASSERT_EQ(r.first, expectedFirst) << name;
        ASSERT_LT(r.first, r.end) << name;
        // Verse strings begin with the book name and then " 1:1 ". The range's last verse must
        // still belong to the book, and the verse after it must not.
        EXPECT_TRUE(VerseTable[r.first].starts_with(name + " 1:1 ")) << name;
        EXPECT_EQ(SplitVerseString(VerseTable[r.end - 1]).book, name);
        // The last book ends at VerseCount, so it has no following verse to read.
        if (r.end < VerseCount) {
            EXPECT_NE(SplitVerseString(VerseTable[r.end]).book, name);
        }
        expectedFirst = r.end;
    }
    EXPECT_EQ(expectedFirst, VerseCount);
    // Daniel stops where Hosea 1:1 begins.
    EXPECT_TRUE(VerseTable[22094].starts_with("Daniel 12:13 "));
    EXPECT_TRUE(VerseTable[22095].starts_with("Hosea 1:1 "));
}

TEST(BookNumber, IsTheExactPositionInTheBookTable) {
    // Numbers are 1-based positions in BookNameTable (Malachi 39, Matthew 40). Only the exact
    // canonical spelling counts; lowercase text and aliases give -1.
    EXPECT_EQ(BookNumber("Genesis"), 1);
    EXPECT_EQ(BookNumber("Song of Solomon"), 22);
    EXPECT_EQ(BookNumber("Malachi"), 39);
    EXPECT_EQ(BookNumber("Matthew"), 40);
    EXPECT_EQ(BookNumber("Revelation"), 66);
    EXPECT_EQ(BookNumber("genesis"), -1);
    EXPECT_EQ(BookNumber("Gen"), -1);
    EXPECT_EQ(BookNumber(""), -1);
}

}  // namespace
}  // namespace quillmere
