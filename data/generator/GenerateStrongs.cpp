// Build-time generator of the original-word tables.
//
//   quillmere-genstrongs KJV_TXT KJV_STRONGS_TXT HEBREW_TSV GREEK_TSV OUTPUT_DIR REPORT
//
// Reads our verse file, the tagged text (kjv-strongs.txt) and the two
// dictionaries, checks the conventions the program relies on, aligns the
// tagged words to our own words verse by verse, and writes the tables as a
// C++ source and a header of counts. Every verse whose tagged words do not
// all find their place is written to REPORT; a summary line goes to the
// standard output. Any broken rule stops the build with
// "file:line: rule: detail".

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/AsciiText.h"
#include "data/generator/GeneratedSource.h"

namespace {

constexpr int VerseCount = 31102;
constexpr int GreekCodeBase = 10000;
constexpr int MaxVerseWords = 0xFFFF;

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

// Lower-cased runs of ASCII letters: the words of a text as the word index
// and the page script count them.
std::vector<std::string> LetterWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        c = quillmere::AsciiLowerChar(c);
        if (quillmere::IsAsciiLowerLetter(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// "G25" / "H430" as a code: Hebrew n is n, Greek n is GreekCodeBase + n; -1
// when malformed.
int ParseCode(std::string_view s) {
    if (s.size() < 2 || s.size() > 5 || (s[0] != 'G' && s[0] != 'H') || s[1] == '0') return -1;
    int n = 0;
    for (char c : s.substr(1)) {
        if (!quillmere::IsAsciiDigit(c)) return -1;
        n = n * 10 + (c - '0');
    }
    if (n >= GreekCodeBase) return -1;
    return s[0] == 'G' ? GreekCodeBase + n : n;
}

// ---------------------------------------------------------------- dictionaries

struct Dictionary {
    std::vector<std::string> entries;  // element n: "lemma\ttranslit\tpron\tdefinition", or empty
};

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

Dictionary ReadDictionary(const std::string& path) {
    Dictionary d;
    d.entries.emplace_back();
    const auto lines = LinesOf(path);
    long n = 0;
    int last = 0;
    for (const std::string& line : lines) {
        ++n;
        const auto fields = Split(line, '\t');
        if (fields.size() != 5) Stop(path, n, "five TAB-separated fields", std::to_string(fields.size()) + " fields");
        if (!ValidUtf8(line)) Stop(path, n, "UTF-8 text", "invalid byte sequence");
        const std::string number(fields[0]);
        if (number.empty() || number[0] == '0' || number.size() > 4 ||
            !std::all_of(number.begin(), number.end(), quillmere::IsAsciiDigit))
            Stop(path, n, "entry number", "'" + number + "'");
        const int value = std::stoi(number);
        if (value <= last) Stop(path, n, "entry numbers ascending", number + " after " + std::to_string(last));
        last = value;
        d.entries.resize(static_cast<std::size_t>(value) + 1);
        // The numbers Strong left out stand as "Not Used" and have no entry.
        if (fields[1].empty() && fields[4] == "Not Used") continue;
        if (fields[1].empty() || fields[4].empty()) Stop(path, n, "entry has its word and definition", number);
        d.entries[static_cast<std::size_t>(value)] = line.substr(fields[0].size() + 1);
    }
    return d;
}

bool HasEntry(const Dictionary& hebrew, const Dictionary& greek, int code) {
    const Dictionary& d = code > GreekCodeBase ? greek : hebrew;
    const auto n = static_cast<std::size_t>(code > GreekCodeBase ? code - GreekCodeBase : code);
    return n < d.entries.size() && !d.entries[n].empty();
}

// ---------------------------------------------------------------- the tagged text

struct TaggedWord {
    std::string word;          // lower-cased letters
    std::vector<int> codes;    // the numbers of its tag
    int tag = -1;              // which tag of the verse it belongs to; -1 untagged
    bool red = false;          // spoken by Jesus
};

struct TaggedVerse {
    std::vector<TaggedWord> words;
    int tagCount = 0;
};

TaggedVerse ParseTaggedVerse(const std::string& file, long n, std::string_view text, const Dictionary& hebrew,
                             const Dictionary& greek) {
    TaggedVerse v;
    bool red = false;
    if (text.empty()) return v;
    for (std::string_view token : Split(text, ' ')) {
        if (token.empty()) Stop(file, n, "single spaces", "empty token");
        if (token == "{" || token == "}") {
            if ((token == "{") == red) Stop(file, n, "balanced { }", "unbalanced red-letter mark");
            red = token == "{";
            continue;
        }
        const std::size_t bar = token.find('|');
        const std::string_view words = token.substr(0, bar);
        std::vector<int> codes;
        if (bar != std::string_view::npos) {
            for (std::string_view number : Split(token.substr(bar + 1), ',')) {
                const int code = ParseCode(number);
                if (code < 0) Stop(file, n, "number form G123 / H123", std::string(number));
                if (!HasEntry(hebrew, greek, code))
                    Stop(file, n, "number in the dictionary", std::string(number) + " has no entry");
                codes.push_back(code);
            }
        }
        const int tag = codes.empty() ? -1 : v.tagCount++;
        for (std::string_view w : Split(words, '_')) {
            if (w.empty() || !std::all_of(w.begin(), w.end(), quillmere::IsAsciiLetter))
                Stop(file, n, "words of letters joined by _", std::string(token));
            std::string lower(w);
            for (char& c : lower) c = quillmere::AsciiLowerChar(c);
            v.words.push_back({std::move(lower), codes, tag, red});
        }
    }
    if (red) Stop(file, n, "balanced { }", "red-letter run not closed");
    return v;
}

// ---------------------------------------------------------------- alignment

// The tagged text writes some names in parts ("Beth-el") that our text
// writes as one word ("Bethel"): parts of one tag that make one of our
// verse's words together become that word.
void JoinNameParts(std::vector<TaggedWord>& tagged, const std::vector<std::string>& ours) {
    constexpr std::size_t MaxParts = 4;
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        if (tagged[i].tag < 0) continue;
        std::string joined = tagged[i].word;
        for (std::size_t k = 1; k < MaxParts && i + k < tagged.size() && tagged[i + k].tag == tagged[i].tag; ++k) {
            joined += tagged[i + k].word;
            if (std::find(ours.begin(), ours.end(), joined) == ours.end()) continue;
            if (std::find(ours.begin(), ours.end(), tagged[i].word) != ours.end()) break;
            tagged[i].word = joined;
            tagged.erase(tagged.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         tagged.begin() + static_cast<std::ptrdiff_t>(i + k) + 1);
            break;
        }
    }
}

// For each tagged word, the position of our word it stands for, or -1. A
// longest common subsequence of the two word lists; then, between two
// matched pairs, a run of unmatched words of the same length on both sides
// (a word spelt or read differently) is paired word by word.
std::vector<int> Align(const std::vector<TaggedWord>& tagged, const std::vector<std::string>& ours) {
    const std::size_t a = tagged.size();
    const std::size_t b = ours.size();
    std::vector<std::uint16_t> lcs((a + 1) * (b + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return lcs[i * (b + 1) + j]; };
    for (std::size_t i = a; i-- > 0;) {
        for (std::size_t j = b; j-- > 0;) {
            at(i, j) = tagged[i].word == ours[j] ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::vector<int> place(a, -1);
    for (std::size_t i = 0, j = 0; i < a && j < b;) {
        if (tagged[i].word == ours[j] && at(i, j) == at(i + 1, j + 1) + 1) {
            place[i++] = static_cast<int>(j++);
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    // Equal gaps between anchors.
    int lastOurs = -1;
    std::size_t gapStart = 0;
    for (std::size_t i = 0; i <= a; ++i) {
        if (i < a && place[i] < 0) continue;
        const int nextOurs = i < a ? place[i] : static_cast<int>(b);
        const std::size_t taggedGap = i - gapStart;
        if (taggedGap > 0 && static_cast<int>(taggedGap) == nextOurs - lastOurs - 1) {
            for (std::size_t k = 0; k < taggedGap; ++k) place[gapStart + k] = lastOurs + 1 + static_cast<int>(k);
        }
        if (i < a) lastOurs = place[i];
        gapStart = i + 1;
    }
    return place;
}

struct VerseTables {
    std::vector<std::uint32_t> tags;        // (word << 16) | code
    std::vector<std::uint32_t> tagStart;    // per verse, + end
    std::vector<std::uint16_t> red;         // first, end pairs
    std::vector<std::uint32_t> redStart;    // per verse (in pairs), + end
    long tagCount = 0;
    long tagsAligned = 0;
    long taggedWords = 0;
    long taggedWordsAligned = 0;
    long versesNotAligned = 0;
};

// Our words in red: those a red word stands for, and those between two of
// them that nothing stands for.
std::vector<std::pair<int, int>> RedRuns(const std::vector<TaggedWord>& tagged, const std::vector<int>& place,
                                         std::size_t ourCount) {
    std::vector<int> state(ourCount, 0);  // 0 unknown, 1 red, 2 not red
    for (std::size_t i = 0; i < tagged.size(); ++i) {
        if (place[i] >= 0) state[static_cast<std::size_t>(place[i])] = tagged[i].red ? 1 : 2;
    }
    // Unknown words take the colour of the words on both sides when they agree;
    // at the ends, the colour of the one side.
    std::vector<int> filled = state;
    for (std::size_t j = 0; j < ourCount; ++j) {
        if (state[j] != 0) continue;
        int before = 0;
        for (std::size_t k = j; k-- > 0;) {
            if (state[k] != 0) {
                before = state[k];
                break;
            }
        }
        int after = 0;
        for (std::size_t k = j + 1; k < ourCount; ++k) {
            if (state[k] != 0) {
                after = state[k];
                break;
            }
        }
        filled[j] = (before == 1 && after != 2) || (after == 1 && before != 2) ? 1 : 2;
    }
    std::vector<std::pair<int, int>> runs;
    for (std::size_t j = 0; j < ourCount; ++j) {
        if (filled[j] != 1) continue;
        if (!runs.empty() && runs.back().second == static_cast<int>(j))
            runs.back().second += 1;
        else
            runs.push_back({static_cast<int>(j), static_cast<int>(j) + 1});
    }
    return runs;
}

VerseTables AlignAll(const std::vector<std::string>& kjv, const std::string& taggedPath,
                     const std::vector<std::string>& taggedLines, const Dictionary& hebrew, const Dictionary& greek,
                     std::ostream& report) {
    if (taggedLines.size() != kjv.size())
        Stop(taggedPath, static_cast<long>(taggedLines.size()), "one line per verse",
             std::to_string(taggedLines.size()) + " lines for " + std::to_string(kjv.size()) + " verses");
    VerseTables t;
    for (std::size_t v = 0; v < kjv.size(); ++v) {
        const long n = static_cast<long>(v + 1);
        const std::string& line = taggedLines[v];
        const std::size_t tab = line.find('\t');
        const std::string_view ourVerse = kjv[v];
        const std::size_t colon = ourVerse.find(':');
        const std::size_t space = colon == std::string_view::npos ? colon : ourVerse.find(' ', colon);
        if (space == std::string_view::npos) Stop("kjv.txt", n, "verse form", "no address");
        if (tab == std::string::npos || std::string_view(line).substr(0, tab) != ourVerse.substr(0, space))
            Stop(taggedPath, n, "verses in the order of kjv.txt", "expected " + std::string(ourVerse.substr(0, space)));
        TaggedVerse tagged = ParseTaggedVerse(taggedPath, n, std::string_view(line).substr(tab + 1), hebrew, greek);
        const std::vector<std::string> ours = LetterWords(ourVerse.substr(space + 1));
        JoinNameParts(tagged.words, ours);
        if (ours.size() > MaxVerseWords) Stop("kjv.txt", n, "verse length", "too many words");
        const std::vector<int> place = Align(tagged.words, ours);

        t.tagStart.push_back(static_cast<std::uint32_t>(t.tags.size()));
        std::vector<std::uint32_t> verseTags;
        std::vector<bool> tagMissed(static_cast<std::size_t>(tagged.tagCount), false);
        std::string missed;
        for (std::size_t i = 0; i < tagged.words.size(); ++i) {
            const TaggedWord& w = tagged.words[i];
            if (w.tag < 0) continue;
            ++t.taggedWords;
            if (place[i] < 0) {
                tagMissed[static_cast<std::size_t>(w.tag)] = true;
                missed += ' ' + w.word;
                continue;
            }
            ++t.taggedWordsAligned;
            for (int code : w.codes)
                verseTags.push_back((static_cast<std::uint32_t>(place[i]) << 16) | static_cast<std::uint32_t>(code));
        }
        std::sort(verseTags.begin(), verseTags.end());
        verseTags.erase(std::unique(verseTags.begin(), verseTags.end()), verseTags.end());
        t.tags.insert(t.tags.end(), verseTags.begin(), verseTags.end());
        t.tagCount += tagged.tagCount;
        t.tagsAligned += std::count(tagMissed.begin(), tagMissed.end(), false);
        if (!missed.empty()) {
            ++t.versesNotAligned;
            report << ourVerse.substr(0, space) << ": not placed:" << missed << "\n  ours:   "
                   << ourVerse.substr(space + 1) << "\n  tagged: " << std::string_view(line).substr(tab + 1) << '\n';
        }

        t.redStart.push_back(static_cast<std::uint32_t>(t.red.size() / 2));
        for (const auto& [first, end] : RedRuns(tagged.words, place, ours.size())) {
            t.red.push_back(static_cast<std::uint16_t>(first));
            t.red.push_back(static_cast<std::uint16_t>(end));
        }
    }
    t.tagStart.push_back(static_cast<std::uint32_t>(t.tags.size()));
    t.redStart.push_back(static_cast<std::uint32_t>(t.red.size() / 2));
    return t;
}

// ---------------------------------------------------------------- output

template <class Number>
void Numbers(std::ostream& out, std::string_view type, std::string_view name, const std::vector<Number>& values) {
    out << "constexpr " << type << ' ' << name << "Values[] = {";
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
    Numbers(out, "std::uint32_t", std::string(name) + "Offset", offsets);
}

std::string TablesSource(const VerseTables& t, const Dictionary& hebrew, const Dictionary& greek) {
    std::ostringstream o;
    o << "// Generated by quillmere-genstrongs from the source data. Do not edit.\n"
      << "#include \"data/Strongs.h\"\n\nnamespace quillmere {\n\nnamespace {\n\n";
    Numbers(o, "std::uint32_t", "Tag", t.tags);
    Numbers(o, "std::uint32_t", "TagStart", t.tagStart);
    Numbers(o, "std::uint16_t", "Red", t.red);
    Numbers(o, "std::uint32_t", "RedStart", t.redStart);
    Strings(o, "Hebrew", hebrew.entries);
    Strings(o, "Greek", greek.entries);
    o << "}  // namespace\n\n"
      << "constinit const StrongsTables StrongsData = {TagValues, TagStartValues, RedValues, RedStartValues,\n"
      << "    PackedStrings<HebrewEntrySlots>(HebrewText, HebrewOffsetValues),\n"
      << "    PackedStrings<GreekEntrySlots>(GreekText, GreekOffsetValues)};\n\n"
      << "}  // namespace quillmere\n";
    return o.str();
}

std::string CountsHeader(const VerseTables& t, const Dictionary& hebrew, const Dictionary& greek) {
    std::ostringstream o;
    o << "// Generated by quillmere-genstrongs from the source data. Do not edit.\n#pragma once\n\n"
      << "namespace quillmere {\n\n"
      << "inline constexpr int StrongsTagCount = " << t.tags.size() << ";\n"
      << "inline constexpr int RedRunCount = " << t.red.size() / 2 << ";\n"
      << "inline constexpr int HebrewEntrySlots = " << hebrew.entries.size() << ";\n"
      << "inline constexpr int GreekEntrySlots = " << greek.entries.size() << ";\n"
      << "\n}  // namespace quillmere\n";
    return o.str();
}

std::string Percent(long part, long whole) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << (whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 100.0);
    return o.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::cerr << "usage: quillmere-genstrongs KJV_TXT KJV_STRONGS_TXT HEBREW_TSV GREEK_TSV OUTPUT_DIR REPORT\n";
        return 2;
    }
    const auto kjv = LinesOf(argv[1]);
    if (kjv.size() != VerseCount) Stop(argv[1], 0, "verse count", std::to_string(kjv.size()));
    const Dictionary hebrew = ReadDictionary(argv[3]);
    const Dictionary greek = ReadDictionary(argv[4]);
    std::ostringstream report;
    report << "Verses whose tagged words do not all find their place in our text\n"
           << "(the words not placed, then both readings of the verse).\n\n";
    const VerseTables t = AlignAll(kjv, argv[2], LinesOf(argv[2]), hebrew, greek, report);
    const std::filesystem::path outDir = argv[5];
    quillmere::generator::WriteFile(outDir / "StrongsData.cpp", TablesSource(t, hebrew, greek));
    quillmere::generator::WriteFile(outDir / "data" / "StrongsCounts.h", CountsHeader(t, hebrew, greek));
    const std::string summary = "original words: " + std::to_string(t.tagsAligned) + " of " +
                                std::to_string(t.tagCount) + " tags aligned (" + Percent(t.tagsAligned, t.tagCount) +
                                " %), " + std::to_string(t.taggedWordsAligned) + " of " +
                                std::to_string(t.taggedWords) + " tagged words (" +
                                Percent(t.taggedWordsAligned, t.taggedWords) + " %); " +
                                std::to_string(t.versesNotAligned) + " verses not aligned fully, listed in " + argv[6];
    quillmere::generator::WriteFile(argv[6], report.str() + "\n" + summary + "\n");
    std::cout << summary << '\n';
    return 0;
}
