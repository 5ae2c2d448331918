/*
 * Builds the dictionary page body in three headed parts, always in the same order: module entries
 * read beforehand into DictionaryPageData, Nave's Topical Bible topics for the word, and Strong's
 * entries. The Strong's part shows one entry when the word parses as a Strong's number. Otherwise
 * it asks NumbersRenderedAs which numbers the text gives to words equal to the query, and lists
 * each with its count and a definition shortened to DefinitionShown characters.
 * RenderDictionaryPage holds one SingleColumnPart over all three parts and ends with a row break.
 */
#include "render/DictionaryPage.h"

#include <algorithm>
#include <map>

#include "data/AsciiText.h"
#include "data/Naves.h"
#include "data/WordIndex.h"
#include "render/CommentaryPage.h"
#include "render/HtmlText.h"
#include "render/TopicPages.h"

namespace quillmere {

namespace {

constexpr std::size_t DefinitionShown = 300;  // characters of a Strong's definition on this page

std::string Escaped(std::string_view text) {
    return NeedsHtmlEscaping(text) ? EscapeHtmlText(text) : std::string(text);
}

// True only for a non-empty run of ASCII letters, so "grace" passes while "holy spirit", "G25" or
// "" make NumbersRenderedAs return an empty list.
bool OneWord(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return IsAsciiLetter(c); });
}

// The start of a definition, cut at a blank.
std::string_view Shortened(std::string_view text, bool& cut) {
    // A 450-character definition sets cut; if its last blank at or before index 300 sits at 291,
    // the first 291 characters are kept and StrongsBlock adds " ...". Text of 300 characters or
    // fewer comes back whole with cut false.
    cut = text.size() > DefinitionShown;
    if (!cut) return text;
    std::size_t end = text.rfind(' ', DefinitionShown);
    if (end == std::string_view::npos) end = DefinitionShown;
    // Never inside a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// One list item: the label linking to itself, the original word, the transliteration in italics,
// the caller's note (such as " (5 times)" or "") and the shortened, escaped definition.
std::string StrongsBlock(StrongsCode code, const std::string& note) {
    const StrongsEntry e = EntryOf(code);
    const std::string label = StrongsLabel(code);
    bool cut = false;
    const std::string_view definition = Shortened(e.definition, cut);
    return "<li><a href=\"" + label + "\">" + label + "</a> <span dir=\"auto\">" + Escaped(e.word) + "</span> <i>" +
           Escaped(e.transliteration) + "</i>" + note + ": " + Escaped(definition) + (cut ? " ..." : "") + "</li>";
}

void ModulesPart(Page& page, const DictionaryPageData& data) {
    page.AppendBlock(HeadingFragment(page.preferences(), "h2", "Dictionaries"));
    // A non-empty reason replaces the whole module listing, including the no-entry line below.
    if (!data.unavailable.empty()) {
        page.AppendBlock("<p>" + Escaped(data.unavailable) + "</p>");
        return;
    }
    for (const ModuleDictionaryEntry& m : data.entries) {
        page.AppendBlock(HeadingFragment(page.preferences(), "h3",
                                         Escaped(m.description.empty() ? m.module : m.description)));
        page.AppendBlock("<p>" + EntryHtml(m.entry.pieces) + "</p>");
    }
    // With no entries, 0 searched means no module is installed; otherwise the count picks the
    // wording, e.g. 1 gives "1 dictionary module." and 3 gives "3 dictionary modules."
    if (data.entries.empty()) {
        page.AppendBlock(
            "<p>" +
            (data.modulesSearched == 0
                 ? std::string("No dictionary modules beside the built-in ones below are installed "
                               "(<a href=\"about:library\">about:library</a>).")
                 : "No entry for " + Escaped(data.word) + " in the " + std::to_string(data.modulesSearched) +
                       (data.modulesSearched == 1 ? " dictionary module." : " dictionary modules.")) +
            "</p>");
    }
}

void NavesPart(Page& page, std::string_view word) {
    page.AppendBlock(HeadingFragment(page.preferences(), "h2", "Nave's Topical Bible"));
    const auto topic = FindTopic(word);
    std::string html;
    if (topic) {
        html += "<ul>";
        for (const TopicLine& line : TopicLines(*topic)) {
            // Only top-level lines with a heading are listed, each followed by its verse count
            // when it has verses.
            if (line.depth != 0 || line.heading.empty()) continue;
            html += "<li>" + Escaped(line.heading);
            if (!line.verses.empty()) html += " (" + std::to_string(line.verses.size()) + ")";
            html += "</li>";
        }
        html += "</ul><p>The topic with its verses: " + TopicLink(*topic) + "</p>";
        page.AppendBlock(html);
    }
    std::vector<TopicIndex> named = TopicsNamed(word);
    // Drops the topic already shown from the naming list; with no topic, value_or(-1) is the value
    // removed.
    named.erase(std::remove(named.begin(), named.end(), topic.value_or(-1)), named.end());
    if (!named.empty()) {
        std::string line = topic ? "Other topics naming it: " : "Topics naming it: ";
        for (std::size_t i = 0; i < named.size(); ++i) line += (i ? ", " : "") + TopicLink(named[i]);
        page.AppendBlock("<p>" + line + "</p>");
    }
    if (!topic && named.empty()) page.AppendBlock("<p>No topic named " + Escaped(word) + ".</p>");
}

void StrongsPart(Page& page, std::string_view word) {
    page.AppendBlock(HeadingFragment(page.preferences(), "h2", "Strong's Hebrew and Greek dictionaries"));
    if (const auto code = ParseStrongsNumber(word)) {
        page.AppendBlock("<ul>" + StrongsBlock(*code, "") + "</ul>");
        return;
    }
    const std::vector<NumberRendering> numbers = NumbersRenderedAs(word);
    if (numbers.empty()) {
        page.AppendBlock("<p>The King James text renders no Hebrew or Greek word as " + Escaped(word) + ".</p>");
        return;
    }
    std::string html = "<ul>";
    for (const NumberRendering& n : numbers)
        html += StrongsBlock(n.code, " (" + std::to_string(n.count) + (n.count == 1 ? " time" : " times") + ")");
    html += "</ul>";
    page.AppendBlock(html);
}

}  // namespace

// Looks the lowercase word up in the word index and walks that entry's verses. In each verse,
// every letter-word equal to it without case, at position w, adds one count to each code
// WordNumbers gives for that verse and position.
std::vector<NumberRendering> NumbersRenderedAs(std::string_view word) {
    std::vector<NumberRendering> out;
    if (!OneWord(word)) return out;
    const std::string lower = AsciiLower(word);
    const auto entry = FindWordEntry(lower);
    if (!entry) return out;
    std::map<StrongsCode, int> counts;
    const std::string_view list = EntryVerseList(*entry);
    for (int k = 0; k < GroupCount(list); ++k) {
        const VerseIndex v = GroupVerse(list, k);
        const std::string_view text = VerseTextOf(VerseTable[static_cast<std::size_t>(v)]);
        const std::vector<WordSpan> spans = LetterWordSpans(text);
        for (std::size_t w = 0; w < spans.size(); ++w) {
            const std::string_view candidate = text.substr(spans[w].begin, spans[w].end - spans[w].begin);
            if (candidate.size() != lower.size() || AsciiLower(candidate) != lower) continue;
            for (const StrongsCode code : WordNumbers(v, static_cast<int>(w))) counts[code] += 1;
        }
    }
    // The map yields codes in ascending order, and the stable sort by descending count keeps that
    // order among ties: codes 7 (2 times), 3 (5) and 9 (5) come out as 3, 9, 7.
    for (const auto& [code, count] : counts) out.push_back({code, count});
    std::stable_sort(out.begin(), out.end(),
                     [](const NumberRendering& a, const NumberRendering& b) { return a.count > b.count; });
    return out;
}

void RenderDictionaryPage(Page& page, const DictionaryPageData& data) {
    const SingleColumnPart single(page);
    ModulesPart(page, data);
    NavesPart(page, data.word);
    StrongsPart(page, data.word);
    page.RowBreak();
}

}  // namespace quillmere
