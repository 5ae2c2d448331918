// Nave's Topical Bible: its topics ("FAITH", "LOVE"), each a run of lines
// (a sub-topic's heading with the verses it cites and the topics it
// names, a line of a list under it), and for each verse the topics citing
// it. The tables come from data/source/naves/naves.tsv by their generator
// (data/generator/GenerateNaves.cpp), which checks every reference against
// the verses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/NavesCounts.h"
#include "data/PackedStrings.h"
#include "data/VerseStore.h"

namespace quillmere {

// The generated tables: topic t's lines are [topicFirstLine[t],
// topicFirstLine[t + 1]); line l's verse ranges [lineFirstRange[l],
// lineFirstRange[l + 1]) of rangeFirst/rangeLast (inclusive verse indexes),
// its named topics [lineFirstSee[l], lineFirstSee[l + 1]) of see; verse v's
// topics [verseFirstTopic[v], verseFirstTopic[v + 1]) of verseTopics,
// ascending.
struct NavesTables {
    PackedStrings<NavesTopicCount> topics;  // upper case, ascending
    const std::uint32_t* topicFirstLine;
    PackedStrings<NavesLineCount> headings;
    const std::uint8_t* depth;  // 0 a line of the topic, 1 a line of a list under it
    const std::uint32_t* lineFirstRange;
    const std::uint16_t* rangeFirst;
    const std::uint16_t* rangeLast;
    const std::uint32_t* lineFirstSee;
    const std::uint16_t* see;
    const std::uint32_t* verseFirstTopic;
    const std::uint16_t* verseTopics;
};
extern const NavesTables NavesData;

using TopicIndex = int;

// The topic of that name, compared without case and with runs of blanks
// as one ("faith", "Faith in  Christ"); nothing for any other text.
std::optional<TopicIndex> FindTopic(std::string_view name);
std::string_view TopicName(TopicIndex topic);

// The topics with every word of words (letters and digits, compared
// without case) among the words of their names, in name order; none for
// words without a letter or digit.
std::vector<TopicIndex> TopicsNamed(std::string_view words);

struct TopicLine {
    std::string_view heading;
    int depth = 0;
    std::vector<VerseRange> verses;  // [first, end) of each cited passage, in the line's order
    std::vector<TopicIndex> see;     // the topics the line names
};
std::vector<TopicLine> TopicLines(TopicIndex topic);

// The topics citing the verse, ascending; none for an index out of range.
std::vector<TopicIndex> TopicsCiting(VerseIndex v);

}  // namespace quillmere
