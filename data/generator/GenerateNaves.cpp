// Build-time generator of the tables of Nave's Topical Bible.
//
//   quillmere-gennaves KJV_TXT NAVES_TSV OUTPUT_DIR
//
// Reads our verse file (for the books, chapters and verses) and the topics
// (data/source/naves/naves.tsv), checks every convention the program relies
// on, and writes the tables as a C++ source and a header of counts: the
// topics and their lines as packed strings, each line's verse ranges and
// the topics it names as numbers, and for each verse the topics citing it
// (the reverse index). Any broken rule stops the build with
// "file:line: rule: detail".

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/generator/GeneratedSource.h"

namespace {

constexpr int VerseCount = 31102;
constexpr int BookCount = 66;

[[noreturn]] void Stop(const std::string& file, long line, std::string_view rule, const std::string& detail) {
    std::cerr << file << ':' << line << ": " << rule << ": " << detail << '\n';
    std::exit(1);
}

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Stop(path, 0, "cannot open file", "the data folder is set by QUILLMERE_DATA_DIR");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') Stop(path, static_cast<long>(lines.size() + 1), "LF line ends only", "");
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(by, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

// The verse numbering of our text: book names in order, and for each book
// the first verse of each chapter (plus the book's end).
struct Verses {
    std::vector<std::string> books;
    std::vector<std::vector<int>> chapterStart;  // per book: chapter c starts at [c - 1]; back() is the end
};

Verses ReadVerses(const std::string& path) {
    const auto lines = LinesOf(path);
    if (lines.size() != VerseCount) Stop(path, 0, "verse count", std::to_string(lines.size()));
    Verses v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::size_t colon = l.find(':');
        const std::size_t space = l.rfind(' ', colon);
        if (colon == std::string::npos || space == std::string::npos)
            Stop(path, static_cast<long>(i + 1), "verse address", l.substr(0, 40));
        const std::string book = l.substr(0, space);
        const int chapter = std::atoi(l.c_str() + space + 1);
        if (v.books.empty() || v.books.back() != book) {
            v.books.push_back(book);
            v.chapterStart.emplace_back();
        }
        auto& starts = v.chapterStart.back();
        if (static_cast<int>(starts.size()) < chapter) starts.push_back(static_cast<int>(i));
    }
    if (v.books.size() != BookCount) Stop(path, 0, "book count", std::to_string(v.books.size()));
    for (std::size_t b = 0; b < v.books.size(); ++b)
        v.chapterStart[b].push_back(b + 1 < v.books.size() ? v.chapterStart[b + 1].front() : VerseCount);
    return v;
}

bool ParseNumber(std::string_view s, int& n) {
    if (s.empty() || s.size() > 3) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return n > 0;
}

// The verse index of book/chapter/verse; -1 when the text has no such verse.
int VerseOf(const Verses& v, int book, int chapter, int verse) {
    const auto& starts = v.chapterStart[static_cast<std::size_t>(book)];
    if (chapter < 1 || chapter + 1 > static_cast<int>(starts.size())) return -1;
    const int first = starts[static_cast<std::size_t>(chapter - 1)];
    const int end = starts[static_cast<std::size_t>(chapter)];
    return verse >= 1 && first + verse - 1 < end ? first + verse - 1 : -1;
}

struct Range {
    int first = 0;
    int last = 0;
};

// "Exodus 6:16-20", "Exodus 6:16-7:2", "Exodus 6:16", "Numbers 17", "Numbers 17-18".
bool ParseReference(const Verses& v, std::string_view ref, Range& out, std::string& why) {
    std::size_t space = std::string_view::npos;
    int book = -1;
    for (std::size_t b = 0; b < v.books.size(); ++b) {
        if (ref.size() > v.books[b].size() && ref.starts_with(v.books[b]) && ref[v.books[b].size()] == ' ') {
            book = static_cast<int>(b);
            space = v.books[b].size();
        }
    }
    if (book < 0) return why = "no book of ours", false;
    const std::string_view rest = ref.substr(space + 1);
    const auto ends = Split(rest, '-');
    if (ends.size() > 2) return why = "more than one dash", false;
    const auto firstParts = Split(ends[0], ':');
    int c1 = 0, v1 = 0, c2 = 0, v2 = 0;
    if (firstParts.size() > 2 || !ParseNumber(firstParts[0], c1)) return why = "chapter", false;
    const bool chapters = firstParts.size() == 1;
    if (!chapters && !ParseNumber(firstParts[1], v1)) return why = "verse", false;
    if (ends.size() == 1) {
        c2 = c1, v2 = v1;
    } else {
        const auto lastParts = Split(ends[1], ':');
        if (chapters) {
            if (lastParts.size() != 1 || !ParseNumber(lastParts[0], c2)) return why = "chapter range", false;
        } else if (lastParts.size() == 1) {
            c2 = c1;
            if (!ParseNumber(lastParts[0], v2)) return why = "verse range", false;
        } else if (lastParts.size() != 2 || !ParseNumber(lastParts[0], c2) || !ParseNumber(lastParts[1], v2)) {
            return why = "verse range", false;
        }
    }
    if (chapters) {
        const auto& starts = v.chapterStart[static_cast<std::size_t>(book)];
        const int chapterCount = static_cast<int>(starts.size()) - 1;
        if (c1 > chapterCount || c2 > chapterCount) return why = "no such chapter", false;
        out.first = starts[static_cast<std::size_t>(c1 - 1)];
        out.last = starts[static_cast<std::size_t>(c2)] - 1;
    } else {
        out.first = VerseOf(v, book, c1, v1);
        out.last = VerseOf(v, book, c2, v2);
        if (out.first < 0 || out.last < 0) return why = "no such verse", false;
    }
    if (out.last < out.first) return why = "range backwards", false;
    return true;
}

// Valid UTF-8 without control characters.
bool CleanText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return false;
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

// A topic's name: printable ASCII without lower-case letters (the look-up
// upper-cases what is typed), and without the field separators.
bool TopicName(std::string_view s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
    for (char c : s)
        if (c < 0x20 || c > 0x7E || (c >= 'a' && c <= 'z') || c == ';') return false;
    return true;
}

struct Tables {
    std::vector<std::string> topics;
    std::vector<std::uint32_t> topicFirstLine;
    std::vector<std::string> headings;
    std::vector<std::uint8_t> depth;
    std::vector<std::uint32_t> lineFirstRange;
    std::vector<std::uint16_t> rangeFirst, rangeLast;
    std::vector<std::uint32_t> lineFirstSee;
    std::vector<std::uint16_t> see;
    std::vector<std::uint32_t> verseFirstTopic;
    std::vector<std::uint16_t> verseTopics;
};

Tables Build(const Verses& verses, const std::string& path) {
    const auto lines = LinesOf(path);
    if (lines.empty()) Stop(path, 0, "no topics", "");
    Tables t;
    std::vector<std::vector<std::string_view>> fields;
    // First pass: the topics, so that a line may name a later one.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const long n = static_cast<long>(i + 1);
        auto f = Split(lines[i], '\t');
        if (f.size() != 5) Stop(path, n, "five TAB-separated fields", std::to_string(f.size()));
        if (!TopicName(f[0])) Stop(path, n, "topic name: printable ASCII, no lower-case letters", std::string(f[0]));
        if (t.topics.empty() || t.topics.back() != f[0]) {
            if (!t.topics.empty() && !(t.topics.back() < f[0]))
                Stop(path, n, "topics ascending and each in one run of lines", std::string(f[0]));
            t.topics.emplace_back(f[0]);
            t.topicFirstLine.push_back(static_cast<std::uint32_t>(i));
        }
        fields.push_back(std::move(f));
    }
    t.topicFirstLine.push_back(static_cast<std::uint32_t>(lines.size()));
    if (t.topics.size() > 0xFFFF) Stop(path, 0, "at most 65,535 topics", std::to_string(t.topics.size()));

    std::vector<std::vector<std::uint16_t>> citing(VerseCount);
    std::size_t topic = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const long n = static_cast<long>(i + 1);
        const auto& f = fields[i];
        while (t.topicFirstLine[topic + 1] <= i) ++topic;
        if (f[1] != "0" && f[1] != "1") Stop(path, n, "depth 0 or 1", std::string(f[1]));
        if (!CleanText(f[2])) Stop(path, n, "heading: UTF-8 without control characters", std::string(f[2]));
        if (f[2].empty() && f[3].empty() && f[4].empty()) Stop(path, n, "a line has a heading, references or a topic", "");
        t.depth.push_back(f[1] == "1" ? 1 : 0);
        t.headings.emplace_back(f[2]);
        t.lineFirstRange.push_back(static_cast<std::uint32_t>(t.rangeFirst.size()));
        if (!f[3].empty()) {
            for (std::string_view ref : Split(f[3], ';')) {
                Range r;
                std::string why;
                if (!ParseReference(verses, ref, r, why)) Stop(path, n, "reference: " + why, std::string(ref));
                t.rangeFirst.push_back(static_cast<std::uint16_t>(r.first));
                t.rangeLast.push_back(static_cast<std::uint16_t>(r.last));
                for (int v = r.first; v <= r.last; ++v) {
                    auto& list = citing[static_cast<std::size_t>(v)];
                    if (list.empty() || list.back() != topic) list.push_back(static_cast<std::uint16_t>(topic));
                }
            }
        }
        t.lineFirstSee.push_back(static_cast<std::uint32_t>(t.see.size()));
        if (!f[4].empty()) {
            for (std::string_view name : Split(f[4], ';')) {
                const auto at = std::lower_bound(t.topics.begin(), t.topics.end(), name);
                if (at == t.topics.end() || *at != name) Stop(path, n, "a named topic exists", std::string(name));
                t.see.push_back(static_cast<std::uint16_t>(at - t.topics.begin()));
            }
        }
    }
    t.lineFirstRange.push_back(static_cast<std::uint32_t>(t.rangeFirst.size()));
    t.lineFirstSee.push_back(static_cast<std::uint32_t>(t.see.size()));
    for (auto& list : citing) {
        // Topics come in order, but a verse cited twice in one topic after
        // another topic's citation cannot happen: each list is ascending.
        if (!std::is_sorted(list.begin(), list.end())) Stop(path, 0, "reverse index ascending", "");
        t.verseFirstTopic.push_back(static_cast<std::uint32_t>(t.verseTopics.size()));
        t.verseTopics.insert(t.verseTopics.end(), list.begin(), list.end());
    }
    t.verseFirstTopic.push_back(static_cast<std::uint32_t>(t.verseTopics.size()));
    return t;
}

template <typename Number>
void Numbers(std::ostream& out, std::string_view type, std::string_view name, const std::vector<Number>& values) {
    out << "constexpr " << type << ' ' << name << "[] = {";
    for (std::size_t i = 0; i < values.size(); ++i) out << (i % 20 == 0 ? "\n    " : " ") << +values[i] << ',';
    if (values.empty()) out << "0";
    out << "\n};\n\n";
}

void Strings(std::ostream& out, std::string_view name, const std::vector<std::string>& items) {
    std::string text;
    std::vector<std::uint32_t> offsets;
    for (const std::string& item : items) {
        offsets.push_back(static_cast<std::uint32_t>(text.size()));
        text += item;
    }
    offsets.push_back(static_cast<std::uint32_t>(text.size()));
    out << "constexpr char " << name << "Text[] = ";
    quillmere::generator::WriteLiteral(out, text, false);
    out << ";\n\n";
    Numbers(out, "std::uint32_t", std::string(name) + "Offsets", offsets);
}

std::string TablesSource(const Tables& t) {
    std::ostringstream o;
    o << "// Generated by quillmere-gennaves from the source data. Do not edit.\n"
      << "#include \"data/Naves.h\"\n\nnamespace quillmere {\n\nnamespace {\n\n";
    Strings(o, "Topic", t.topics);
    Numbers(o, "std::uint32_t", "TopicFirstLine", t.topicFirstLine);
    Strings(o, "Heading", t.headings);
    Numbers(o, "std::uint8_t", "Depth", t.depth);
    Numbers(o, "std::uint32_t", "LineFirstRange", t.lineFirstRange);
    Numbers(o, "std::uint16_t", "RangeFirst", t.rangeFirst);
    Numbers(o, "std::uint16_t", "RangeLast", t.rangeLast);
    Numbers(o, "std::uint32_t", "LineFirstSee", t.lineFirstSee);
    Numbers(o, "std::uint16_t", "See", t.see);
    Numbers(o, "std::uint32_t", "VerseFirstTopic", t.verseFirstTopic);
    Numbers(o, "std::uint16_t", "VerseTopics", t.verseTopics);
    o << "}  // namespace\n\n"
      << "constinit const NavesTables NavesData = {\n"
      << "    PackedStrings<NavesTopicCount>(TopicText, TopicOffsets), TopicFirstLine,\n"
      << "    PackedStrings<NavesLineCount>(HeadingText, HeadingOffsets), Depth, LineFirstRange, RangeFirst, RangeLast,\n"
      << "    LineFirstSee, See, VerseFirstTopic, VerseTopics};\n\n"
      << "}  // namespace quillmere\n";
    return o.str();
}

std::string CountsHeader(const Tables& t) {
    std::ostringstream o;
    o << "// Generated by quillmere-gennaves from the source data. Do not edit.\n#pragma once\n\n"
      << "namespace quillmere {\n\n"
      << "inline constexpr int NavesTopicCount = " << t.topics.size() << ";\n"
      << "inline constexpr int NavesLineCount = " << t.headings.size() << ";\n"
      << "inline constexpr int NavesRangeCount = " << t.rangeFirst.size() << ";\n"
      << "inline constexpr int NavesSeeCount = " << t.see.size() << ";\n"
      << "inline constexpr int NavesCitationCount = " << t.verseTopics.size() << ";\n"
      << "\n}  // namespace quillmere\n";
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: quillmere-gennaves KJV_TXT NAVES_TSV OUTPUT_DIR\n";
        return 2;
    }
    const Verses verses = ReadVerses(argv[1]);
    const Tables t = Build(verses, argv[2]);
    const std::filesystem::path outDir = argv[3];
    quillmere::generator::WriteFile(outDir / "NavesData.cpp", TablesSource(t));
    quillmere::generator::WriteFile(outDir / "data" / "NavesCounts.h", CountsHeader(t));
    std::cout << "Nave's topics: " << t.topics.size() << " topics, " << t.headings.size() << " lines, "
              << t.rangeFirst.size() << " references, " << t.verseTopics.size() << " verse citations\n";
    return 0;
}
