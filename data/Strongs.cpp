/*
 * Reads the generated Strong's tables: each verse's packed word tags, the tab-separated lexicon
 * entries, red-letter word runs, and a lazily built index from each number to the verses carrying
 * it. Hebrew numbers are codes as they are, and Greek numbers are offset by GreekCodeBase, so both
 * share one code space. Per-verse queries read [start[v], start[v + 1]) and give nothing for an
 * out-of-range verse.
 */
#include "data/Strongs.h"

#include <algorithm>

#include "data/AsciiText.h"

namespace quillmere {

namespace {

constexpr int MaxNumberDigits = 5;

// An out-of-range verse gives an empty span, which every caller in this file treats as a verse
// without tags.
std::span<const std::uint32_t> TagsOf(VerseIndex v) {
    if (v < 0 || v >= VerseCount) return {};
    const auto i = static_cast<std::size_t>(v);
    return {StrongsData.tags + StrongsData.tagStart[i], StrongsData.tags + StrongsData.tagStart[i + 1]};
}

// A tag holds the word position in its high 16 bits and the code in its low 16, so 0x00030BB8 is
// word 3 with code 3000.
int WordOf(std::uint32_t tag) { return static_cast<int>(tag >> 16); }
StrongsCode CodeOf(std::uint32_t tag) { return static_cast<StrongsCode>(tag & 0xFFFFu); }

// Every verse of every number, in one block: the verses of code c are
// [start[c], start[c + 1]).
struct NumberVerses {
    std::vector<std::uint32_t> start;
    std::vector<VerseIndex> verses;
};

NumberVerses BuildNumberVerses() {
    constexpr std::size_t Codes = GreekCodeBase + GreekEntrySlots;
    NumberVerses nv;
    nv.start.assign(Codes + 1, 0);
    // Count, then place: each verse once per number (a verse may carry a
    // number on several words), verses ascending.
    std::vector<VerseIndex> last(Codes, -1);
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        for (const std::uint32_t tag : TagsOf(v)) {
            const auto c = static_cast<std::size_t>(CodeOf(tag));
            // last[c] holds the latest verse counted for code c, so a number on three words of one
            // verse counts once; this needs verses visited in ascending order.
            if (last[c] == v) continue;
            last[c] = v;
            nv.start[c + 1] += 1;
        }
    }
    // Prefix sums turn counts into starts: [0,0,2,1] becomes [0,0,2,3], so code 1 owns [0,2), code
    // 2 owns [2,3), and start[Codes] is the total.
    for (std::size_t c = 1; c <= Codes; ++c) nv.start[c] += nv.start[c - 1];
    nv.verses.resize(nv.start[Codes]);
    // next is each code's write position; this pass skips exactly as the counting pass did, so
    // every slot is written once.
    std::vector<std::uint32_t> next(nv.start.begin(), nv.start.end() - 1);
    last.assign(Codes, -1);
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        for (const std::uint32_t tag : TagsOf(v)) {
            const auto c = static_cast<std::size_t>(CodeOf(tag));
            if (last[c] == v) continue;
            last[c] = v;
            nv.verses[next[c]++] = v;
        }
    }
    return nv;
}

}  // namespace

bool IsGreek(StrongsCode code) { return code > GreekCodeBase; }

std::optional<StrongsCode> ParseStrongsNumber(std::string_view text) {
    // Accepts one letter and one to five digits, such as "G26" or "h07225", where leading zeros
    // count toward the five; an all-zero number or one with no lexicon entry is rejected.
    if (text.size() < 2 || text.size() > 1 + MaxNumberDigits) return std::nullopt;
    const char letter = AsciiLowerChar(text[0]);
    if (letter != 'g' && letter != 'h') return std::nullopt;
    int n = 0;
    for (const char c : text.substr(1)) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n == 0) return std::nullopt;
    const StrongsCode code = letter == 'g' ? GreekCodeBase + n : n;
    if (EntryOf(code).word.empty()) return std::nullopt;
    return code;
}

std::string StrongsLabel(StrongsCode code) {
    return IsGreek(code) ? "G" + std::to_string(code - GreekCodeBase) : "H" + std::to_string(code);
}

StrongsEntry EntryOf(StrongsCode code) {
    std::string_view entry;
    if (code > GreekCodeBase && code - GreekCodeBase < GreekEntrySlots) {
        entry = StrongsData.greek[static_cast<std::size_t>(code - GreekCodeBase)];
    } else if (code > 0 && code < HebrewEntrySlots) {
        entry = StrongsData.hebrew[static_cast<std::size_t>(code)];
    }
    StrongsEntry e;
    std::string_view* fields[] = {&e.word, &e.transliteration, &e.pronunciation};
    // A code outside both tables leaves entry empty, and an entry with fewer than three tabs gives
    // an all-empty StrongsEntry, which ParseStrongsNumber takes as no entry.
    for (std::string_view* field : fields) {
        const std::size_t tab = entry.find('\t');
        if (tab == std::string_view::npos) return {};
        *field = entry.substr(0, tab);
        entry.remove_prefix(tab + 1);
    }
    e.definition = entry;
    return e;
}

std::vector<WordTag> VerseTags(VerseIndex v) {
    std::vector<WordTag> out;
    for (const std::uint32_t tag : TagsOf(v)) out.push_back({WordOf(tag), CodeOf(tag)});
    return out;
}

std::vector<StrongsCode> WordNumbers(VerseIndex v, int word) {
    std::vector<StrongsCode> out;
    for (const std::uint32_t tag : TagsOf(v)) {
        if (WordOf(tag) == word) out.push_back(CodeOf(tag));
    }
    return out;
}

std::vector<int> WordsWithNumber(VerseIndex v, StrongsCode code) {
    std::vector<int> out;
    for (const std::uint32_t tag : TagsOf(v)) {
        if (CodeOf(tag) == code) out.push_back(WordOf(tag));
    }
    return out;
}

bool VerseHasNumber(VerseIndex v, StrongsCode code) {
    const auto tags = TagsOf(v);
    return std::any_of(tags.begin(), tags.end(), [code](std::uint32_t t) { return CodeOf(t) == code; });
}

std::vector<WordRun> RedWordRuns(VerseIndex v) {
    std::vector<WordRun> out;
    if (v < 0 || v >= VerseCount) return out;
    const auto i = static_cast<std::size_t>(v);
    for (std::uint32_t r = StrongsData.redStart[i]; r < StrongsData.redStart[i + 1]; ++r)
        out.push_back({StrongsData.red[2 * r], StrongsData.red[2 * r + 1]});
    return out;
}

std::span<const VerseIndex> VersesWithNumber(StrongsCode code) {
    static const NumberVerses all = BuildNumberVerses();
    // The index is built on the first call and kept for the rest of the run; codes not above zero
    // or past the last slot give an empty span.
    if (code <= 0 || static_cast<std::size_t>(code) + 1 >= all.start.size()) return {};
    const auto c = static_cast<std::size_t>(code);
    return std::span<const VerseIndex>(all.verses).subspan(all.start[c], all.start[c + 1] - all.start[c]);
}

// Spans are maximal runs of ASCII letters as [begin, end) byte offsets, so digits, apostrophes and
// UTF-8 bytes split words: "don't" gives "don" and "t".
std::vector<WordSpan> LetterWordSpans(std::string_view text) {
    std::vector<WordSpan> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsAsciiLetter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < text.size() && IsAsciiLetter(text[i])) ++i;
        out.push_back({begin, i});
    }
    return out;
}

}  // namespace quillmere
