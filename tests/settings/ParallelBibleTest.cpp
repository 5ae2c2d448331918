/*
 * Tests for loading a parallel Bible from a text file, one verse per line in the built-in verse
 * numbering. Every load gives exactly VerseCount verses: missing lines are padded with empty
 * verses and lines past the last verse are dropped. Book names are read off the verse lines, and a
 * failed load leaves nothing of an earlier Bible. The helper functions build an invented Bible
 * whose verse references come from VerseTable and BookFirstVerseTable. The fixture writes each
 * text into a fresh folder and loads it into a single ParallelBible, so later loads in a test
 * replace earlier ones on the same object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "settings/ParallelBible.h"
#include "tests/settings/SettingsTestFiles.h"

namespace quillmere {
namespace {

using testfiles::FreshTestFolder;
using testfiles::WriteFile;

// A made-up name for each book; a few have a blank in them, as "1 Samuel"
// has.
std::string InventedBookName(int book) {
    // Book indices 8, 17, 26 and so on get a name with blanks in it (index 8 gives "Libro 9 di
    // Prova"), so name reading must cope with blanks; all other books get names like "Liber1".
    if (book % 9 == 8) return "Libro " + std::to_string(book + 1) + " di Prova";
    return "Liber" + std::to_string(book + 1);
}

// Verse i of the built-in numbering in the invented language.
std::string InventedVerse(VerseIndex i, int book) {
    // Only the chapter and verse of the built-in entry are used; the invented book name takes the
    // place of the book.
    const VerseAddress a = SplitVerseString(VerseTable[i]);
    // The "testo i" tail makes every verse unique and shows its index, so the last verse reads
    // "testo 31101".
    return InventedBookName(book) + " " + std::string(a.chapter) + ":" + std::string(a.verse) + " testo " +
           std::to_string(i);
}

// The first `count` verses, each line ended with `lineEnd`.
std::string InventedBible(VerseIndex count, const std::string& lineEnd) {
    std::string text;
    int book = 0;
    for (VerseIndex i = 0; i < count; ++i) {
        while (i >= BookFirstVerseTable[book + 1]) ++book;
        text += InventedVerse(i, book) + lineEnd;
    }
    return text;
}

class ParallelBibleFile : public ::testing::Test {
protected:
    // A fresh folder for each test keeps files from one test out of another.
    void SetUp() override { folder = FreshTestFolder(); }

    // Writes the file and loads it.
    bool LoadText(const std::string& name, const std::string& text) {
        WriteFile(folder + name, text);
        // The same bible object is loaded each time, which lets tests check what a second load
        // does to the first.
        return bible.Load(folder + name);
    }

    std::string folder;
    ParallelBible bible;
};

TEST_F(ParallelBibleFile, WholeBibleWithCarriageReturns) {
    // With CRLF ends only the \n splits lines, so every verse keeps its trailing \r, as the loop
    // below checks.
    ASSERT_TRUE(LoadText("whole.qmpar", InventedBible(VerseCount, "\r\n")));
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    for (VerseIndex i = 0; i < VerseCount; ++i) {
        ASSERT_TRUE(bible.Verses()[i].ends_with('\r')) << i;
    }
    EXPECT_EQ(bible.Verses()[0], "Liber1 1:1 testo 0\r");
    EXPECT_EQ(bible.Verses()[VerseCount - 1], "Liber66 22:21 testo 31101\r");
    ASSERT_EQ(bible.BookNames().size(), static_cast<std::size_t>(BookCount));
    for (int b = 0; b < BookCount; ++b) {
        EXPECT_EQ(bible.BookNames()[b], InventedBookName(b)) << b;
    }
    EXPECT_EQ(bible.BookNames()[8], "Libro 9 di Prova");
}

TEST_F(ParallelBibleFile, LinesPastTheLastVerseAreNotRead) {
    // The two extra lines come after verse VerseCount - 1 and must not be stored anywhere.
    ASSERT_TRUE(LoadText("long.qmpar", InventedBible(VerseCount, "\n") + "extra 1:1 a\nextra 1:2 b\n"));
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    EXPECT_EQ(bible.Verses()[VerseCount - 1], "Liber66 22:21 testo 31101");
}

TEST_F(ParallelBibleFile, OverlongLinesKeepTheirBeginningOnly) {
    // The line is three times the limit, so a reader that carried the rest over would make extra
    // verses out of it.
    const std::string longLine = "Liber1 1:1 " + std::string(MaxParallelLineLength * 3, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> verses;  // the first ones
    } rows[] = {
        {"long first line", longLine + "\nLiber1 1:2 b\n", {longLine.substr(0, MaxParallelLineLength), "Liber1 1:2 b"}},
        {"long last line without end", "Liber1 1:1 a\n" + longLine, {"Liber1 1:1 a", longLine.substr(0, MaxParallelLineLength)}},
        {"a line exactly at the limit", longLine.substr(0, MaxParallelLineLength) + "\n\nc", {longLine.substr(0, MaxParallelLineLength), "", "c"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(LoadText("overlong.qmpar", row.text));
        for (std::size_t i = 0; i < row.verses.size(); ++i) EXPECT_EQ(bible.Verses()[i], row.verses[i]) << i;
        // The verse after the listed ones is empty, which proves the cut-off tail of an overlong
        // line never became a verse of its own.
        EXPECT_EQ(bible.Verses()[row.verses.size()], "");
    }
}

TEST_F(ParallelBibleFile, OldTestamentOnly) {
    ASSERT_TRUE(LoadText("ot.qmpar", InventedBible(OldTestamentVerseCount, "\r\n")));
    // A file with only the Old Testament still gives VerseCount verses, with the New Testament
    // padded with empty verses.
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    // The last Old Testament verse is index 23144, named Liber39 by the helper.
    EXPECT_EQ(bible.Verses()[OldTestamentVerseCount - 1], "Liber39 4:6 testo 23144\r");
    for (VerseIndex i = OldTestamentVerseCount; i < VerseCount; ++i) {
        ASSERT_EQ(bible.Verses()[i], "") << i;
    }
    for (int b = 0; b < 39; ++b) EXPECT_EQ(bible.BookNames()[b], InventedBookName(b)) << b;
    for (int b = 39; b < BookCount; ++b) EXPECT_EQ(bible.BookNames()[b], "") << b;
}

// Genesis is named by its first verse, every other book by its second; the
// name ends at the last blank before the first ':'.
TEST_F(ParallelBibleFile, BookNamesAreReadOffTheVerseLines) {
    // There are enough lines for the first four books plus the second line of book index 3, with
    // the filler "x 1:1 y" everywhere else.
    std::vector<std::string> lines(BookFirstVerseTable[3] + 2, "x 1:1 y");
    // The text after the reference has a colon of its own, but only the first ':' counts, so the
    // name is "Erstes Buch Mose".
    lines[0] = "Erstes Buch Mose 1:1 Am Anfang: schuf Gott";
    // Genesis is named by its first line, so this second line must be ignored.
    lines[1] = "Wrong 1:2 second verse of Genesis";
    // Every book after Genesis is named by its second line, so Exodus' first line must be ignored.
    lines[BookFirstVerseTable[1]] = "Wrong 1:1 first verse of Exodus";
    lines[BookFirstVerseTable[1] + 1] = "Zweites Buch Mose 1:2 text";
    // With no blank before the first ':', the whole line becomes the name.
    lines[BookFirstVerseTable[2] + 1] = "Levitikus1:2 no blank before the colon";
    // The only blank before the ':' is at position 0, so the name is empty.
    lines[BookFirstVerseTable[3] + 1] = " 1:2 nameless";
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    ASSERT_TRUE(LoadText("names.qmpar", text));

    EXPECT_EQ(bible.BookNames()[0], "Erstes Buch Mose");
    EXPECT_EQ(bible.BookNames()[1], "Zweites Buch Mose");
    EXPECT_EQ(bible.BookNames()[2], "Levitikus1:2 no blank before the colon");
    EXPECT_EQ(bible.BookNames()[3], "");
    // Deuteronomy's second line is missing: no ':' there, and no names on.
    for (int b = 4; b < BookCount; ++b) EXPECT_EQ(bible.BookNames()[b], "") << b;
}

TEST_F(ParallelBibleFile, FirstLineWithoutColonLeavesEveryBookNameless) {
    std::string text = InventedBible(VerseCount, "\n");
    // Only the first line loses its colon; the verses still load, but every book name comes out
    // empty.
    text.replace(0, text.find('\n'), "Title line");
    ASSERT_TRUE(LoadText("nocolon.qmpar", text));
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    EXPECT_EQ(bible.Verses()[0], "Title line");
    EXPECT_EQ(bible.Verses()[1], "Liber1 1:2 testo 1");
    ASSERT_EQ(bible.BookNames().size(), static_cast<std::size_t>(BookCount));
    for (const std::string& name : bible.BookNames()) EXPECT_EQ(name, "");
}

TEST_F(ParallelBibleFile, LinesAreTakenAsTheyAre) {
    // Only \n ends a line: a \r is kept (two of them in verse 3), an empty line is an empty verse,
    // and a last line without an end still counts.
    ASSERT_TRUE(LoadText("raw.qmpar", "A 1:1 one\r\nA 1:2 two\n\nA 1:4 \r\r\nA 1:5 last"));
    EXPECT_EQ(bible.Verses()[0], "A 1:1 one\r");
    EXPECT_EQ(bible.Verses()[1], "A 1:2 two");
    EXPECT_EQ(bible.Verses()[2], "");
    EXPECT_EQ(bible.Verses()[3], "A 1:4 \r\r");
    EXPECT_EQ(bible.Verses()[4], "A 1:5 last");
    EXPECT_EQ(bible.Verses()[5], "");
}

TEST_F(ParallelBibleFile, EmptyFileLoadsWithEveryVerseEmpty) {
    // An empty file is still a successful load, giving empty verses and names.
    ASSERT_TRUE(LoadText("empty.qmpar", ""));
    EXPECT_TRUE(bible.IsLoaded());
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    for (const std::string& v : bible.Verses()) ASSERT_EQ(v, "");
    ASSERT_EQ(bible.BookNames().size(), static_cast<std::size_t>(BookCount));
    for (const std::string& name : bible.BookNames()) EXPECT_EQ(name, "");
}

TEST_F(ParallelBibleFile, BadFilesLoadWithoutHarm) {
    std::string binary;
    // A fixed byte pattern that runs through every value from 0 to 255, newlines included, must
    // still load to the full verse and book count.
    for (int i = 0; i < 200000; ++i) binary += static_cast<char>((i * 31 + i / 7) % 256);
    ASSERT_TRUE(LoadText("binary.qmpar", binary));
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    EXPECT_EQ(bible.BookNames().size(), static_cast<std::size_t>(BookCount));

    // 20 million bytes with no newline make a single verse cut to the limit; with no ':' inside
    // that verse, the name stays empty.
    const std::string huge(20'000'000, 'w');
    ASSERT_TRUE(LoadText("huge.qmpar", huge));
    EXPECT_EQ(bible.Verses()[0], huge.substr(0, MaxParallelLineLength));
    EXPECT_EQ(bible.Verses()[1], "");
    EXPECT_EQ(bible.BookNames()[0], "");
}

// A failed load leaves nothing of the Bible before it: no verses, no book
// names shown; only the path tried.
TEST_F(ParallelBibleFile, MissingFileOrFolder) {
    ASSERT_TRUE(LoadText("first.qmpar", "Uno 1:1 a\nUno 1:2 b\n"));
    // The failed load also wipes the Bible loaded from first.qmpar, keeping only the path it
    // tried.
    EXPECT_FALSE(bible.Load(folder + "missing.qmpar"));
    EXPECT_FALSE(bible.IsLoaded());
    EXPECT_TRUE(bible.Verses().empty());
    EXPECT_TRUE(bible.BookNames().empty());
    EXPECT_EQ(bible.Path(), folder + "missing.qmpar");

    // A folder with a .qmpar name is not a readable file, so loading it fails.
    std::filesystem::create_directory(folder + "dir.qmpar");
    EXPECT_FALSE(bible.Load(folder + "dir.qmpar"));
    EXPECT_FALSE(bible.IsLoaded());
    EXPECT_TRUE(bible.Verses().empty());
}

TEST_F(ParallelBibleFile, ASecondFileReplacesTheFirstCompletely) {
    ASSERT_TRUE(LoadText("whole.qmpar", InventedBible(VerseCount, "\n")));
    // The shorter second file must leave no trace of the whole Bible loaded before it.
    ASSERT_TRUE(LoadText("short.qmpar", "Uno 1:1 a\nUno 1:2 b\n"));
    EXPECT_EQ(bible.Path(), folder + "short.qmpar");
    ASSERT_EQ(bible.Verses().size(), static_cast<std::size_t>(VerseCount));
    EXPECT_EQ(bible.Verses()[1], "Uno 1:2 b");
    EXPECT_EQ(bible.Verses()[2], "");
    EXPECT_EQ(bible.Verses()[VerseCount - 1], "");
    // Genesis is named from the first line, "Uno 1:1 a"; the other books have no second lines, so
    // their names are empty.
    EXPECT_EQ(bible.BookNames()[0], "Uno");
    EXPECT_EQ(bible.BookNames()[1], "");
}

TEST_F(ParallelBibleFile, Unload) {
    ASSERT_TRUE(LoadText("whole.qmpar", InventedBible(100, "\n")));
    bible.Unload();
    EXPECT_EQ(bible.Path(), "");
    EXPECT_FALSE(bible.IsLoaded());
    EXPECT_TRUE(bible.Verses().empty());
    EXPECT_TRUE(bible.BookNames().empty());
    EXPECT_EQ(bible.Verse(0), "");
}

// The book names are shown (taken by references) only while the Bible is
// loaded; a Bible made from lines is loaded.
TEST(ParallelBible, BookNamesAreShownOnlyWhileLoaded) {
    EXPECT_TRUE(ParallelBible().BookNames().empty());
    // Built straight from a path, two verses and 66 names, this Bible counts as loaded without
    // reading a file.
    const ParallelBible made("/made.qmpar", {"Buch 1:1 a", "Buch 1:2 b"}, std::vector<std::string>(66, "Buch"));
    EXPECT_TRUE(made.IsLoaded());
    ASSERT_EQ(made.BookNames().size(), 66u);
    EXPECT_EQ(made.BookNames()[65], "Buch");
    EXPECT_EQ(made.Verse(1), "Buch 1:2 b");
    EXPECT_EQ(made.Verse(2), "");
    // An index past the end, or a negative one, gives an empty string rather than failing.
    EXPECT_EQ(made.Verse(-1), "");
}

}  // namespace
}  // namespace quillmere
