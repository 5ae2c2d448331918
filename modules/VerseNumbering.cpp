/*
 * Builds one table from the built-in verse list, the first time it is needed, by reading the
 * chapter and verse number of each verse string in book order. BuiltInVerseIndex maps book,
 * chapter and verse to a verse index, and BuiltInVerseNumber maps an index back, both through that
 * shared table. BuiltInBookName reads the book name table directly.
 */
#include "modules/VerseNumbering.h"

#include <charconv>
#include <vector>

namespace quillmere {

namespace {

int Number(std::string_view s) {
    int n = 0;
    // A string with no leading digits leaves n at 0.
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

struct Numbering {
    // chapterStart[book][c - 1]: the first verse of chapter c, then one past the book's last.
    std::vector<std::vector<VerseIndex>> chapterStart;
    std::vector<VerseNumber> numbers;

    Numbering() : chapterStart(BookCount), numbers(VerseCount) {
        for (int book = 0; book < BookCount; ++book) {
            int lastChapter = 0;
            for (VerseIndex v = BookFirstVerseTable[book]; v < BookFirstVerseTable[book + 1]; ++v) {
                const VerseAddress a = SplitVerseString(VerseTable[v]);
                const int chapter = Number(a.chapter);
                // A new chapter begins whenever the number changes, so the verses of one chapter
                // must stand together in the table.
                if (chapter != lastChapter) chapterStart[book].push_back(v);
                lastChapter = chapter;
                numbers[v] = {book, chapter, Number(a.verse)};
            }
            chapterStart[book].push_back(BookFirstVerseTable[book + 1]);
        }
    }
};

const Numbering& TheNumbering() {
    static const Numbering numbering;
    return numbering;
}

}  // namespace

VerseIndex BuiltInVerseIndex(int book, int chapter, int verse) {
    if (book < 0 || book >= BookCount || chapter < 1 || verse < 1) return -1;
    const auto& starts = TheNumbering().chapterStart[book];
    // starts holds one entry per chapter plus the end marker. A book of 3 chapters has 4 entries:
    // chapter 3 passes (3 < 4) and chapter 4 is refused.
    if (static_cast<std::size_t>(chapter) >= starts.size()) return -1;
    const VerseIndex v = starts[chapter - 1] + verse - 1;
    // If chapter 2 starts at 100 and chapter 3 at 125, verse 25 gives 124 and is kept, while verse
    // 26 gives 125 and yields -1.
    return v < starts[chapter] ? v : -1;
}

VerseNumber BuiltInVerseNumber(VerseIndex v) { return TheNumbering().numbers[v]; }

std::string_view BuiltInBookName(int book) { return BookNameTable[book]; }

}  // namespace quillmere
