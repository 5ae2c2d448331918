// Build-time generator of the built-in tables.
//
//   quillmere-gentables KJV_TXT TSK_TSV OUTPUT_DIR
//
// Reads the verse file and the cross-reference file, checks every convention
// the program relies on, and writes the constant tables as C++ sources. Any
// broken rule stops the build with "file:line: rule: detail".

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/AsciiText.h"
#include "data/generator/GeneratedSource.h"

namespace {

constexpr int BookCount = 66;
constexpr int ExpectedVerseCount = 31102;

const std::array<std::string_view, BookCount> BookNames = {
    "Genesis", "Exodus", "Leviticus", "Numbers", "Deuteronomy", "Joshua", "Judges", "Ruth",
    "1 Samuel", "2 Samuel", "1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles", "Ezra",
    "Nehemiah", "Esther", "Job", "Psalms", "Proverbs", "Ecclesiastes", "Song of Solomon",
    "Isaiah", "Jeremiah", "Lamentations", "Ezekiel", "Daniel", "Hosea", "Joel", "Amos",
    "Obadiah", "Jonah", "Micah", "Nahum", "Habakkuk", "Zephaniah", "Haggai", "Zechariah",
    "Malachi", "Matthew", "Mark", "Luke", "John", "Acts", "Romans", "1 Corinthians",
    "2 Corinthians", "Galatians", "Ephesians", "Philippians", "Colossians", "1 Thessalonians",
    "2 Thessalonians", "1 Timothy", "2 Timothy", "Titus", "Philemon", "Hebrews", "James",
    "1 Peter", "2 Peter", "1 John", "2 John", "3 John", "Jude", "Revelation"};

const std::array<int, BookCount> ChapterCounts = {
    50, 40, 27, 36, 34, 24, 21, 4,  31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5,  48, 12, 14, 3,  9,  1,  4,  7,  3,  3,  3,  2,  14, 4,  28,  16, 24, 21, 28,
    16, 16, 13, 6,  6,  4,  4,  5,  3,  6,  4,  3,  1,  13, 5,  5,  3,   5,  1,  1,  1,  22};

// Abbreviations of the cross-reference lists, one per book, in book order.
const std::array<std::string_view, BookCount> ListAbbreviations = {
    "ge",  "ex",  "le",  "nu",  "de",  "jos", "jud", "ru",  "1sa", "2sa", "1ki", "2ki",
    "1ch", "2ch", "ezr", "ne",  "es",  "job", "ps",  "pr",  "ec",  "so",  "isa", "jer",
    "la",  "eze", "da",  "ho",  "joe", "am",  "ob",  "jon", "mic", "na",  "hab", "zep",
    "hag", "zec", "mal", "mt",  "mr",  "lu",  "joh", "ac",  "ro",  "1co", "2co", "ga",
    "eph", "php", "col", "1th", "2th", "1ti", "2ti", "tit", "phm", "heb", "jas", "1pe",
    "2pe", "1jo", "2jo", "3jo", "jude", "re"};

const std::array<std::string_view, 23> IndexStopWords = {
    "the", "and", "of", "that", "to", "in", "he", "unto", "for", "lord", "a", "shall",
    "i",   "his", "not", "be",  "is", "they", "him", "them", "with", "it", "all"};

[[noreturn]] void Fail(const std::string& file, long line, std::string_view rule, const std::string& detail) {
    std::cerr << file << ':' << line << ": " << rule << ": " << detail << '\n';
    std::exit(1);
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path, 0, "cannot open file", "the data folder is set by QUILLMERE_DATA_DIR");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string all = ss.str();
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < all.size()) {
        const auto nl = all.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back(all.substr(pos));
            break;
        }
        lines.push_back(all.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return lines;
}

// A decimal number without leading zeros, at least 1; -1 when malformed.
long ParseNumber(std::string_view s) {
    if (s.empty() || s.size() > 6 || s[0] == '0') return -1;
    long n = 0;
    for (char c : s) {
        if (!quillmere::IsAsciiDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// ---------------------------------------------------------------- verses

struct Verse {
    std::string line;
    int book = 0;  // 0-based
    int chapter = 0;
    int verse = 0;
    std::string_view text() const { return std::string_view(line).substr(textStart); }
    std::size_t textStart = 0;
};

void CheckVerseCharacters(const std::string& file, long n, std::string_view text) {
    static const std::string_view allowed = " !'(),-.:;<>?[]";
    if (text.empty()) Fail(file, n, "verse text is empty", "");
    if (text.front() == ' ' || text.back() == ' ') Fail(file, n, "leading or trailing space", "");
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto uc = static_cast<unsigned char>(c);
        if (uc >= 0x80) Fail(file, n, "ASCII only", "byte " + std::to_string(uc) + " at column " + std::to_string(i + 1));
        if (c == '\r') Fail(file, n, "LF line ends only", "carriage return in line");
        if (!quillmere::IsAsciiLetter(c) && allowed.find(c) == std::string_view::npos) {
            const std::string shown = uc < 0x20 ? "byte " + std::to_string(uc) : std::string("character '") + c + "'";
            Fail(file, n, "verse text characters", shown + " not allowed in verse text (column " + std::to_string(i + 1) + ")");
        }
        if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') Fail(file, n, "single spaces", "two spaces in a row");
    }
}

// Notes stand in << >>, at the start of a verse (then one space and text
// follow) or at its end (after one space). Brackets are balanced and nest
// only inside a note.
int CheckNotesAndBrackets(const std::string& file, long n, std::string_view text) {
    int notes = 0;
    bool inNote = false;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            if (inNote || text.substr(i, 2) != "<<") Fail(file, n, "note form", "stray '<'");
            if (!(i == 0 || text[i - 1] == ' ')) Fail(file, n, "note form", "note not preceded by a space");
            if (depth != 0) Fail(file, n, "balanced brackets", "note inside brackets");
            inNote = true;
            ++i;
            continue;
        }
        if (c == '>') {
            if (!inNote || text.substr(i, 2) != ">>") Fail(file, n, "note form", "stray '>'");
            if (depth != 0) Fail(file, n, "balanced brackets", "bracket open at end of note");
            const std::size_t end = i + 2;
            const std::size_t start = text.rfind("<<", i);
            const bool atStart = start == 0 && end < text.size() && text[end] == ' ' && end + 1 < text.size();
            const bool atEnd = end == text.size() && start > 0;
            if (!atStart && !atEnd) Fail(file, n, "note form", "a note stands only at the start or at the end of a verse");
            inNote = false;
            ++notes;
            ++i;
            continue;
        }
        if (c == '[') {
            ++depth;
            if (depth > (inNote ? 2 : 1)) Fail(file, n, "balanced brackets", "brackets nest outside a note");
        } else if (c == ']') {
            if (--depth < 0) Fail(file, n, "balanced brackets", "']' without '['");
        }
    }
    if (inNote) Fail(file, n, "note form", "note not closed");
    if (depth != 0) Fail(file, n, "balanced brackets", "'[' without ']'");
    return notes;
}

std::vector<Verse> ReadVerses(const std::string& file) {
    const auto lines = ReadLines(file);
    std::vector<Verse> verses;
    verses.reserve(lines.size());
    int book = 0;
    int chapter = 0;
    int verse = 0;
    int notes = 0;
    for (std::size_t idx = 0; idx < lines.size(); ++idx) {
        const long n = static_cast<long>(idx) + 1;
        const std::string& line = lines[idx];
        if (!line.empty() && line.back() == '\r') Fail(file, n, "LF line ends only", "carriage return at line end");
        Verse v;
        v.line = line;
        // The book: the current one or the next.
        int b = -1;
        for (int cand : {book, book + 1}) {
            if (cand < BookCount && line.size() > BookNames[cand].size() &&
                line.compare(0, BookNames[cand].size(), BookNames[cand]) == 0 && line[BookNames[cand].size()] == ' ') {
                b = cand;
            }
        }
        if (b < 0) {
            Fail(file, n, "books in canonical order",
                 "expected a verse of " + std::string(BookNames[std::min(book, BookCount - 1)]) +
                     (book + 1 < BookCount ? " or " + std::string(BookNames[book + 1]) : std::string()));
        }
        const std::size_t cStart = BookNames[b].size() + 1;
        const auto colon = line.find(':', cStart);
        const auto space = line.find(' ', cStart);
        if (colon == std::string::npos || space == std::string::npos || space < colon)
            Fail(file, n, "verse string form", "expected \"Book c:v text\"");
        const long c = ParseNumber(std::string_view(line).substr(cStart, colon - cStart));
        const long vn = ParseNumber(std::string_view(line).substr(colon + 1, space - colon - 1));
        if (c < 1 || vn < 1) Fail(file, n, "verse string form", "chapter and verse are decimal numbers from 1, without leading zeros");
        v.book = b;
        v.chapter = static_cast<int>(c);
        v.verse = static_cast<int>(vn);
        v.textStart = space + 1;

        const bool first = idx == 0;
        if (first) {
            if (b != 0 || c != 1 || vn != 1) Fail(file, n, "verse order", "the table starts with Genesis 1:1");
        } else if (b != book) {
            if (chapter != ChapterCounts[book])
                Fail(file, n, "chapter counts", std::string(BookNames[book]) + " has " + std::to_string(chapter) +
                                                     " chapters, expected " + std::to_string(ChapterCounts[book]));
            if (c != 1 || vn != 1) Fail(file, n, "verse order", "a book starts with chapter 1 verse 1");
        } else if (c == chapter) {
            if (vn != verse + 1)
                Fail(file, n, "contiguous verses", "expected verse " + std::to_string(verse + 1) + " of chapter " + std::to_string(chapter));
        } else if (c == chapter + 1) {
            if (vn != 1) Fail(file, n, "contiguous verses", "a chapter starts with verse 1");
        } else {
            Fail(file, n, "contiguous chapters", "expected chapter " + std::to_string(chapter) + " or " + std::to_string(chapter + 1));
        }
        book = b;
        chapter = v.chapter;
        verse = v.verse;

        CheckVerseCharacters(file, n, v.text());
        notes += CheckNotesAndBrackets(file, n, v.text());
        verses.push_back(std::move(v));
    }
    const long last = static_cast<long>(lines.size());
    if (book != BookCount - 1) Fail(file, last, "66 books", "the table ends before Revelation");
    if (chapter != ChapterCounts[book]) Fail(file, last, "chapter counts", "Revelation has " + std::to_string(chapter) + " chapters");
    if (verses.size() != static_cast<std::size_t>(ExpectedVerseCount))
        Fail(file, last, "verse count", std::to_string(verses.size()) + " verses, expected " + std::to_string(ExpectedVerseCount));
    if (notes != 132) Fail(file, last, "note forms", std::to_string(notes) + " notes, expected 132");
    return verses;
}

// ---------------------------------------------------------------- word index

struct WordEntry {
    std::string word;
    std::vector<int> verses;
};

std::vector<WordEntry> BuildWordIndex(const std::vector<Verse>& verses) {
    std::map<std::string, std::vector<int>> words;
    for (std::size_t i = 0; i < verses.size(); ++i) {
        const std::string_view text = verses[i].text();
        std::string word;
        auto flush = [&] {
            if (!word.empty()) {
                auto& list = words[word];
                if (list.empty() || list.back() != static_cast<int>(i)) list.push_back(static_cast<int>(i));
                word.clear();
            }
        };
        for (char c : text) {
            c = quillmere::AsciiLowerChar(c);
            if (quillmere::IsAsciiLowerLetter(c)) word += c;
            else flush();
        }
        flush();
    }
    for (auto stop : IndexStopWords) words.erase(std::string(stop));
    std::vector<WordEntry> out;
    for (auto& [w, list] : words) {
        if (w.size() >= 20) Fail("kjv.txt", 0, "word index", "word longer than the word field: " + w);
        out.push_back({w, std::move(list)});
    }
    return out;
}

// ---------------------------------------------------------------- cross-references

struct CrossReference {
    int verseIndex;
    std::string entry;
};

// "pr 8:22-24", "ps 104:3,5-9": abbreviation, space, chapter ':' verse part.
bool IsListItem(std::string_view item) {
    const auto sp = item.find(' ');
    if (sp == std::string_view::npos) return false;
    const std::string_view abbr = item.substr(0, sp);
    if (std::find(ListAbbreviations.begin(), ListAbbreviations.end(), abbr) == ListAbbreviations.end()) return false;
    const std::string_view rest = item.substr(sp + 1);
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos || ParseNumber(rest.substr(0, colon)) < 1) return false;
    std::string_view part = rest.substr(colon + 1);
    while (true) {
        const auto comma = part.find(',');
        const std::string_view piece = part.substr(0, comma);
        const auto dash = piece.find('-');
        if (dash == std::string_view::npos) {
            if (ParseNumber(piece) < 1) return false;
        } else {
            const long a = ParseNumber(piece.substr(0, dash));
            const long b = ParseNumber(piece.substr(dash + 1));
            if (a < 1 || b < 1 || b < a) return false;
        }
        if (comma == std::string_view::npos) return true;
        part = part.substr(comma + 1);
    }
}

std::vector<CrossReference> ReadCrossReferences(const std::string& file, const std::vector<Verse>& verses,
                                                const std::vector<int>& bookFirst) {
    // (book, chapter, verse) -> VerseIndex
    std::map<std::array<int, 3>, int> address;
    for (std::size_t i = 0; i < verses.size(); ++i)
        address[{verses[i].book, verses[i].chapter, verses[i].verse}] = static_cast<int>(i);
    (void)bookFirst;

    const auto lines = ReadLines(file);
    std::vector<CrossReference> out;
    out.reserve(lines.size());
    int lastVerse = -1;
    long lastSort = 0;
    for (std::size_t idx = 0; idx < lines.size(); ++idx) {
        const long n = static_cast<long>(idx) + 1;
        const std::string& line = lines[idx];
        for (char c : line) {
            const auto uc = static_cast<unsigned char>(c);
            if (uc >= 0x80) Fail(file, n, "ASCII only", "byte " + std::to_string(uc));
            if (c == '\r') Fail(file, n, "LF line ends only", "carriage return in line");
        }
        std::vector<std::string_view> cols;
        std::string_view rest = line;
        while (true) {
            const auto tab = rest.find('\t');
            cols.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos) break;
            rest = rest.substr(tab + 1);
        }
        if (cols.size() != 6) Fail(file, n, "six TAB-separated columns", std::to_string(cols.size()) + " columns");
        const long b = ParseNumber(cols[0]);
        const long c = ParseNumber(cols[1]);
        const long v = ParseNumber(cols[2]);
        const long sort = ParseNumber(cols[3]);
        if (b < 1 || b > BookCount) Fail(file, n, "book number", "expected 1 to 66");
        if (c < 1 || v < 1 || sort < 1) Fail(file, n, "number columns", "chapter, verse and sort order are numbers from 1");
        const auto it = address.find({static_cast<int>(b) - 1, static_cast<int>(c), static_cast<int>(v)});
        if (it == address.end())
            Fail(file, n, "row names an existing verse",
                 std::string(BookNames[b - 1]) + " " + std::to_string(c) + ":" + std::to_string(v) + " does not exist");
        const int vi = it->second;
        if (vi < lastVerse) Fail(file, n, "rows in verse order", "row for an earlier verse");
        if (vi == lastVerse && sort <= lastSort) Fail(file, n, "rows in verse order", "sort order not ascending within the verse");
        lastVerse = vi;
        lastSort = sort;
        const std::string_view phrase = cols[4];
        if (phrase.empty()) Fail(file, n, "phrase", "empty phrase");
        for (char ch : phrase) {
            if (ch == '|') Fail(file, n, "phrase", "phrase holds '|'");
            if (static_cast<unsigned char>(ch) < 0x20) Fail(file, n, "phrase", "control character in phrase");
        }
        const std::string_view list = cols[5];
        if (list.empty()) Fail(file, n, "reference list", "empty list");
        std::size_t pos = 0;
        while (true) {
            const auto semi = list.find(';', pos);
            const std::string_view item = list.substr(pos, semi == std::string_view::npos ? std::string_view::npos : semi - pos);
            if (!IsListItem(item))
                Fail(file, n, "reference item syntax", "\"" + std::string(item) + "\" is not \"abbr c:v[,v|-v]...\"");
            if (semi == std::string_view::npos) break;
            pos = semi + 1;
        }
        const Verse& verse = verses[vi];
        std::string entry = verse.line.substr(0, verse.textStart - 1);
        entry += " |";
        entry += phrase;
        entry += '|';
        entry += list;
        out.push_back({vi, std::move(entry)});
    }
    return out;
}

// ---------------------------------------------------------------- output

using quillmere::generator::WriteFile;
using quillmere::generator::WriteLiteral;

// A table of strings as PackedStrings: the text of every string in one
// literal, the offsets in an array, and the table of the two. textOf(item)
// is the string of one item.
template <class Item, class TextOf>
void WritePackedStrings(std::ostream& out, std::string_view name, std::string_view count,
                        const std::vector<Item>& items, TextOf textOf) {
    std::string text;
    std::vector<std::size_t> offsets;
    for (const Item& item : items) {
        offsets.push_back(text.size());
        text += textOf(item);
    }
    offsets.push_back(text.size());
    if (text.size() > 0xFFFFFFFFu) Fail(std::string(name), 0, "table size", "more than 4 GB of text");
    out << "namespace {\n\nconstexpr char " << name << "Text[] = ";
    WriteLiteral(out, text, false);
    out << ";\n\nconstexpr std::uint32_t " << name << "Offsets[" << count << " + 1] = {";
    for (std::size_t i = 0; i < offsets.size(); ++i) out << (i % 16 == 0 ? "\n    " : " ") << offsets[i] << ',';
    out << "\n};\n\n}  // namespace\n\n";
    out << "constinit const PackedStrings<" << count << "> " << name << "(" << name << "Text, " << name << "Offsets);\n\n";
}

const char* const Banner = "// Generated by quillmere-gentables from the source data. Do not edit.\n";

// ---------------------------------------------------------------- the steps

// The index of the first verse of each book, and the verse count after the
// last book.
std::vector<int> BookFirstVerses(const std::vector<Verse>& verses) {
    std::vector<int> bookFirst(BookCount + 1, 0);
    for (int i = static_cast<int>(verses.size()) - 1; i >= 0; --i) bookFirst[verses[i].book] = i;
    bookFirst[BookCount] = ExpectedVerseCount;
    return bookFirst;
}

// The half-open run of entries of each key (a letter, a book), the entries
// coming grouped by key; a key without entries gets an empty run where the
// run before it ends.
template <std::size_t KeyCount, class KeyOf>
std::array<std::pair<int, int>, KeyCount> EntryRuns(std::size_t entryCount, KeyOf keyOf) {
    std::array<std::pair<int, int>, KeyCount> runs{};
    for (auto& r : runs) r = {-1, -1};
    for (std::size_t i = 0; i < entryCount; ++i) {
        auto& r = runs[keyOf(i)];
        if (r.first < 0) r.first = static_cast<int>(i);
        r.second = static_cast<int>(i) + 1;
    }
    int next = 0;
    for (auto& r : runs) {
        if (r.first < 0) r = {next, next};
        next = r.second;
    }
    return runs;
}

template <std::size_t KeyCount>
void WriteRuns(std::ostream& out, const std::array<std::pair<int, int>, KeyCount>& runs) {
    for (const auto& r : runs) out << "    {" << r.first << ", " << r.second << "},\n";
}

// The opening of a generated source: the banner, the header it defines,
// the namespace.
void WriteOpening(std::ostream& out, std::string_view header) {
    out << Banner << "#include \"" << header << "\"\n\nnamespace quillmere {\n\n";
}

// Verse table.
std::string VerseTableSource(const std::vector<Verse>& verses, const std::vector<int>& bookFirst) {
    std::ostringstream o;
    WriteOpening(o, "data/VerseStore.h");
    WritePackedStrings(o, "VerseTable", "VerseCount", verses, [](const Verse& v) { return v.line; });
    o << "constinit const std::string_view BookNameTable[BookCount] = {\n";
    for (auto name : BookNames) {
        WriteLiteral(o, name);
        o << ",\n";
    }
    o << "};\n\nconst std::int32_t ChapterCountTable[BookCount] = {";
    for (int c : ChapterCounts) o << c << ", ";
    o << "};\n\nconst VerseIndex BookFirstVerseTable[BookCount + 1] = {";
    for (int f : bookFirst) o << f << ", ";
    o << "};\n\n}  // namespace quillmere\n";
    return o.str();
}

// Word index with its letter buckets.
std::string WordIndexSource(const std::vector<WordEntry>& words) {
    std::ostringstream o;
    WriteOpening(o, "data/WordIndex.h");
    // The word padded to its field, then one 5-digit group per verse.
    WritePackedStrings(o, "WordIndex", "WordIndexCount", words, [](const WordEntry& w) {
        std::string entry = w.word;
        entry.resize(20, ' ');
        for (int v : w.verses) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%05d", v);
            entry += buf;
        }
        return entry;
    });
    o << "const std::array<EntryRange, 26> LetterBucketTable = {{\n";
    WriteRuns(o, EntryRuns<26>(words.size(), [&](std::size_t i) { return words[i].word[0] - 'a'; }));
    o << "}};\n\n}  // namespace quillmere\n";
    return o.str();
}

// Cross-references with the run of each book.
std::string CrossReferenceSource(const std::vector<CrossReference>& refs, const std::vector<Verse>& verses) {
    std::ostringstream o;
    WriteOpening(o, "data/CrossReferences.h");
    WritePackedStrings(o, "CrossReferenceTable", "CrossReferenceCount", refs,
                       [](const CrossReference& r) { return r.entry; });
    o << "const EntryRun CrossReferenceBookRunTable[BookCount] = {\n";
    WriteRuns(o, EntryRuns<BookCount>(refs.size(), [&](std::size_t i) { return verses[refs[i].verseIndex].book; }));
    o << "};\n\n}  // namespace quillmere\n";
    return o.str();
}

// Counts that follow from the data.
std::string CountsHeader(const std::vector<WordEntry>& words, const std::vector<CrossReference>& refs) {
    std::ostringstream o;
    o << Banner << "#pragma once\n\nnamespace quillmere {\n\n"
      << "inline constexpr int WordIndexCount = " << words.size() << ";\n"
      << "inline constexpr int CrossReferenceCount = " << refs.size() << ";\n"
      << "\n}  // namespace quillmere\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quillmere-gentables KJV_TXT TSK_TSV OUTPUT_DIR\n";
        return 2;
    }
    const std::string kjvPath = argv[1];
    const std::string tskPath = argv[2];
    const std::filesystem::path outDir = argv[3];

    // Read the sources; each reader checks the conventions of its file and
    // stops at the first one broken.
    const auto verses = ReadVerses(kjvPath);
    const auto bookFirst = BookFirstVerses(verses);
    const auto words = BuildWordIndex(verses);
    const auto refs = ReadCrossReferences(tskPath, verses, bookFirst);

    // Build each table and write it.
    WriteFile(outDir / "VerseTableData.cpp", VerseTableSource(verses, bookFirst));
    WriteFile(outDir / "WordIndexData.cpp", WordIndexSource(words));
    WriteFile(outDir / "CrossReferenceData.cpp", CrossReferenceSource(refs, verses));
    WriteFile(outDir / "data" / "GeneratedCounts.h", CountsHeader(words, refs));
    return 0;
}
