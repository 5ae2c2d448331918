/*
 * Writes the Nave's topic pages as HTML into a Page: a topic's lines with their headings, see-also
 * links, reference links and rendered verses, a list of topics with their reference counts, and a
 * line of the topics citing given verses. References are built by RangeReference from the built-in
 * VerseTable, and the verses themselves come from RenderReferenceList with the caller's range,
 * query and parts.
 */
#include "render/TopicPages.h"

#include <algorithm>

#include "data/VerseStore.h"
#include "render/HtmlText.h"
#include "render/VerseRenderer.h"

namespace quillmere {

namespace {

// The text is copied unchanged when NeedsHtmlEscaping finds nothing to escape.
std::string Escaped(std::string_view text) {
    return NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

// A topic's name in a query, escaped for the attribute in double quotes.
std::string TopicHref(TopicIndex topic) { return "topic:" + Escaped(TopicName(topic)); }

// This counts ranges, not verses, so a range of five verses counts as one reference.
int ReferenceCount(TopicIndex topic) {
    int count = 0;
    for (const TopicLine& line : TopicLines(topic)) count += static_cast<int>(line.verses.size());
    return count;
}

}  // namespace

std::string RangeReference(VerseRange range) {
    // Ranges with a negative start, no verses, or an end past VerseCount give an empty reference.
    if (range.first < 0 || range.end <= range.first || range.end > VerseCount) return {};
    const VerseAddress a = SplitVerseString(VerseTable[range.first]);
    std::string text = std::string(a.book) + ' ' + std::string(a.chapter) + ':' + std::string(a.verse);
    if (range.end - range.first == 1) return text;
    const VerseAddress b = SplitVerseString(VerseTable[range.end - 1]);
    text += '-';
    // The end repeats only what differs: the same chapter gives "Exodus 6:16-20", and a new
    // chapter gives "Exodus 6:16-7:2".
    if (b.book != a.book) text += std::string(b.book) + ' ';
    if (b.book != a.book || b.chapter != a.chapter) text += std::string(b.chapter) + ':';
    text += b.verse;
    return text;
}

std::string TopicLink(TopicIndex topic) {
    return "<a href=\"" + TopicHref(topic) + "\">" + Escaped(TopicName(topic)) + "</a>";
}

void RenderTopicPage(Page& page, TopicIndex topic, ReferenceRange& range, SearchQuery& query, VerseParts& parts) {
    for (const TopicLine& line : TopicLines(topic)) {
        // Lines stop once the page is full, but the closing row break is still written.
        if (page.Full()) break;
        // A line without its own heading takes the topic's name, and lines below depth 0 get the
        // smaller h3.
        std::string title = line.heading.empty() ? std::string(TopicName(topic)) : std::string(line.heading);
        page.AppendBlock(HeadingFragment(page.preferences(), line.depth == 0 ? "h2" : "h3", Escaped(title)));
        if (!line.see.empty()) {
            std::string see = "See ";
            for (std::size_t i = 0; i < line.see.size(); ++i) see += (i ? ", " : "") + TopicLink(line.see[i]);
            page.AppendBlock("<p>" + see + "</p>");
        }
        // A line with no verses adds only its heading and its see-also links.
        if (line.verses.empty()) continue;
        // The references as one line of links, then their verses.
        std::string references;
        std::string links;
        for (const VerseRange& r : line.verses) {
            const std::string ref = RangeReference(r);
            // The comma operator adds both separators together, so the plain list and the link
            // list stay in step.
            if (!references.empty()) references += "; ", links += "; ";
            references += ref;
            links += "<a href=\"" + ref + "\">" + ref + "</a>";
        }
        page.AppendBlock("<p>" + links + "</p>");
        // The joined references are parsed again as one reference list to render the verses.
        RenderReferenceList(page, references, range, query, parts);
    }
    page.RowBreak();
}

void RenderTopicList(Page& page, std::string_view words, const std::vector<TopicIndex>& topics) {
    if (topics.empty()) {
        page.AppendCell("No topics named " + Escaped(words));
        page.RowBreak();
        page.RowBreak();
        return;
    }
    std::string list = "<ul>";
    for (TopicIndex t : topics) {
        const int count = ReferenceCount(t);
        list += "<li>" + TopicLink(t) + " (" + std::to_string(count) + (count == 1 ? " reference" : " references") +
                ")</li>";
    }
    list += "</ul>";
    page.AppendBlock(list);
    page.RowBreak();
}

std::string TopicsLine(const std::vector<VerseIndex>& verses) {
    std::vector<TopicIndex> topics;
    for (VerseIndex v : verses) {
        const std::vector<TopicIndex> citing = TopicsCiting(v);
        topics.insert(topics.end(), citing.begin(), citing.end());
    }
    // Sorting and then unique leaves each topic once, ordered by TopicIndex, even if it cites
    // several of the verses.
    std::sort(topics.begin(), topics.end());
    topics.erase(std::unique(topics.begin(), topics.end()), topics.end());
    if (topics.empty()) return {};
    std::string line = "Topics: ";
    for (std::size_t i = 0; i < topics.size(); ++i) line += (i ? ", " : "") + TopicLink(topics[i]);
    return line;
}

}  // namespace quillmere
