/*
 * Answers topic queries over the generated tables: exact lookup by binary search of the ascending
 * upper-case names, word search by a scan of every name, expansion of a topic into its lines, and
 * the topics citing a verse. Each range query reads the half-open slice [first[i], first[i + 1])
 * of a start array, so the entry after the last index is read too.
 */
#include "data/Naves.h"

#include <algorithm>


namespace quillmere {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool WordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Splits at every byte that is not an ASCII letter or digit and drops it, so "Faith, in Christ"
// gives FAITH, IN and CHRIST.
std::vector<std::string> UpperWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (WordChar(c)) {
            word += Upper(c);
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

std::optional<TopicIndex> FindTopic(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (Blank(c)) {
            // Runs of blanks collapse to one space, and leading blanks add none while key is
            // empty; "  faith   in " becomes "FAITH IN" once the trailing space is popped.
            // Punctuation is kept.
            if (!key.empty() && key.back() != ' ') key += ' ';
        } else {
            key += Upper(c);
        }
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    if (key.empty()) return std::nullopt;
    const auto& topics = NavesData.topics;
    // The equality check after lower_bound rejects the next larger name when the key itself is
    // absent.
    const auto at = std::lower_bound(topics.begin(), topics.end(), std::string_view(key));
    if (at == topics.end() || *at != key) return std::nullopt;
    return static_cast<TopicIndex>(at - topics.begin());
}

std::string_view TopicName(TopicIndex topic) {
    return topic >= 0 && topic < NavesTopicCount ? NavesData.topics[static_cast<std::size_t>(topic)] : std::string_view();
}

std::vector<TopicIndex> TopicsNamed(std::string_view words) {
    const std::vector<std::string> wanted = UpperWords(words);
    std::vector<TopicIndex> found;
    if (wanted.empty()) return found;
    for (TopicIndex t = 0; t < NavesTopicCount; ++t) {
        const std::string_view name = NavesData.topics[static_cast<std::size_t>(t)];
        // A quick test before splitting the name into words.
        if (name.find(wanted.front()) == std::string_view::npos) continue;
        // The substring test also passes on part of a word, such as FAITH inside FAITHFULNESS; the
        // whole-word comparison decides.
        const std::vector<std::string> have = UpperWords(name);
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&have](const std::string& w) {
            return std::find(have.begin(), have.end(), w) != have.end();
        });
        if (all) found.push_back(t);
    }
    return found;
}

std::vector<TopicLine> TopicLines(TopicIndex topic) {
    std::vector<TopicLine> lines;
    if (topic < 0 || topic >= NavesTopicCount) return lines;
    const auto t = static_cast<std::size_t>(topic);
    for (std::uint32_t l = NavesData.topicFirstLine[t]; l < NavesData.topicFirstLine[t + 1]; ++l) {
        TopicLine line;
        line.heading = NavesData.headings[l];
        line.depth = NavesData.depth[l];
        // Each stored inclusive range becomes half-open by adding one to its last verse, so
        // 100..102 gives {100, 103}.
        for (std::uint32_t r = NavesData.lineFirstRange[l]; r < NavesData.lineFirstRange[l + 1]; ++r)
            line.verses.push_back({NavesData.rangeFirst[r], static_cast<VerseIndex>(NavesData.rangeLast[r] + 1)});
        for (std::uint32_t s = NavesData.lineFirstSee[l]; s < NavesData.lineFirstSee[l + 1]; ++s)
            line.see.push_back(NavesData.see[s]);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<TopicIndex> TopicsCiting(VerseIndex v) {
    if (v < 0 || v >= VerseCount) return {};
    const auto i = static_cast<std::size_t>(v);
    // The result is copied from the verse's slice of the shared verseTopics array.
    return {NavesData.verseTopics + NavesData.verseFirstTopic[i], NavesData.verseTopics + NavesData.verseFirstTopic[i + 1]};
}

}  // namespace quillmere
