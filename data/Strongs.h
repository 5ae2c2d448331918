// The original words behind the King James text: the Hebrew and Greek
// numbers of Strong's concordance carried by the words of each verse, the
// words of Jesus, and the two dictionaries. The tables come from the tagged
// text aligned to our own words by the generator (data/generator/
// GenerateStrongs.cpp); a word is named by its ordinal in its verse, the
// runs of ASCII letters of the verse text counted from 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/PackedStrings.h"
#include "data/StrongsCounts.h"
#include "data/VerseStore.h"

namespace quillmere {

// A number of either dictionary as one value: Hebrew n is n, Greek n is
// GreekCodeBase + n.
using StrongsCode = int;
inline constexpr StrongsCode GreekCodeBase = 10000;

// The generated tables. tags: per verse, (word << 16) | code, ascending;
// red: per verse, [first, end) word runs as pairs; entries: element n is
// "word\ttransliteration\tpronunciation\tdefinition", empty where Strong
// left the number out.
struct StrongsTables {
    const std::uint32_t* tags;
    const std::uint32_t* tagStart;  // VerseCount + 1
    const std::uint16_t* red;
    const std::uint32_t* redStart;  // VerseCount + 1, in pairs
    PackedStrings<HebrewEntrySlots> hebrew;
    PackedStrings<GreekEntrySlots> greek;
};
extern const StrongsTables StrongsData;

// "G25", "g0025", "H430": the number, or nothing (any other text, a number
// without an entry).
std::optional<StrongsCode> ParseStrongsNumber(std::string_view text);
// "G25", "H430".
std::string StrongsLabel(StrongsCode code);
bool IsGreek(StrongsCode code);

struct StrongsEntry {
    std::string_view word;             // in its own script
    std::string_view transliteration;
    std::string_view pronunciation;
    std::string_view definition;       // plain text; other numbers as "H433", "G25"
};
// The entry of a number; all fields empty when it has none.
StrongsEntry EntryOf(StrongsCode code);

// One tagged word of a verse.
struct WordTag {
    int word = 0;
    StrongsCode code = 0;
};
// The tags of a verse in word order (a word may carry several numbers).
std::vector<WordTag> VerseTags(VerseIndex v);
// The numbers the word carries, in ascending order.
std::vector<StrongsCode> WordNumbers(VerseIndex v, int word);
// The words of the verse carrying the number.
std::vector<int> WordsWithNumber(VerseIndex v, StrongsCode code);
bool VerseHasNumber(VerseIndex v, StrongsCode code);

// The words of Jesus in the verse, as [first, end) word runs.
struct WordRun {
    int first = 0;
    int end = 0;
};
std::vector<WordRun> RedWordRuns(VerseIndex v);

// The verses carrying the number, ascending (built for all numbers at the
// first call).
std::span<const VerseIndex> VersesWithNumber(StrongsCode code);

// The words of a verse text as this table counts them: [begin, end) byte
// positions of the runs of ASCII letters.
struct WordSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<WordSpan> LetterWordSpans(std::string_view text);

}  // namespace quillmere
