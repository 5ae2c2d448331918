/*
 * Builds the word-study page and word popups for a Strong's number from its dictionary entry and
 * the tagged verse text. NumbersIn finds numbers written in definition text. LinkedDefinition,
 * NumbersNamedBy and NumbersNaming use it to link and cross-reference entries. RenderingsOf reads
 * the English words tagged with the number in each verse. BookCountsOf counts its verses per book,
 * and BookChartSvg draws those counts. AppendWordStudy lays these out in order, and WordPopupHtml
 * gives a short form of the entry for a popup.
 */
#include "render/WordStudyPage.h"

#include <algorithm>
#include <map>

#include "data/AsciiText.h"
#include "data/VerseStore.h"
#include "render/HtmlText.h"
#include "render/PageStyle.h"

namespace quillmere {

namespace {

// Popup definitions longer than this many bytes are cut at a space and end with " ...".
constexpr std::size_t PopupDefinitionLength = 240;

std::string Escaped(std::string_view text) { return EscapeHtmlText(text); }

// The numbers written in a text ("H433", "G25"), each with where it stands.
struct NamedNumber {
    std::size_t begin = 0;
    std::size_t end = 0;
    StrongsCode code = 0;
};

// Finds a G or H followed by digits that stands alone: not preceded by a letter or digit and not
// followed by a letter. In "from H433 and G25;" it finds two. "XH12" and "H12a" are skipped.
std::vector<NamedNumber> NumbersIn(std::string_view text, bool greekEntry) {
    std::vector<NamedNumber> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] != 'G' && text[i] != 'H') || !IsAsciiDigit(text[i + 1])) continue;
        if (i > 0 && (IsAsciiLetter(text[i - 1]) || IsAsciiDigit(text[i - 1]))) continue;
        std::size_t end = i + 1;
        while (end < text.size() && IsAsciiDigit(text[end])) ++end;
        if (end < text.size() && IsAsciiLetter(text[end])) continue;
        // The Greek dictionary writes some of its Greek references with an
        // "H"; a number without a Hebrew entry is taken as Greek there.
        auto code = ParseStrongsNumber(text.substr(i, end - i));
        // In a Greek entry, a number that fails to parse is retried with a G, keeping its digits.
        if (!code && greekEntry) code = ParseStrongsNumber("G" + std::string(text.substr(i + 1, end - i - 1)));
        if (code) out.push_back({i, end, *code});
        // Resumes after the digit run, since the loop's ++i then lands on end.
        i = end - 1;
    }
    return out;
}

// The text with every number in it a link to its word study.
std::string LinkedDefinition(std::string_view text, bool greekEntry) {
    std::string out;
    std::size_t copied = 0;
    for (const NamedNumber& n : NumbersIn(text, greekEntry)) {
        out += Escaped(text.substr(copied, n.begin - copied));
        const std::string label = StrongsLabel(n.code);
        out += "<a href=\"" + label + "\">" + label + "</a>";
        copied = n.end;
    }
    out += Escaped(text.substr(copied));
    return out;
}

std::string NumberLink(StrongsCode code) {
    const std::string label = StrongsLabel(code);
    const StrongsEntry e = EntryOf(code);
    std::string out = "<a href=\"" + label + "\">" + label + "</a>";
    // The word and transliteration are added only for entries that have a word.
    if (!e.word.empty()) out += " " + Escaped(e.word) + " <i>" + Escaped(e.transliteration) + "</i>";
    return out;
}

// The query of a rendering: the number and the word, a phrase in quotes.
std::string RenderingQuery(StrongsCode code, std::string_view rendering) {
    std::string words(rendering);
    // Treats the apostrophe as a word break, which matches RenderingsOf counting "god" and "s" as
    // two words.
    std::replace(words.begin(), words.end(), '\'', ' ');  // "god's" is the phrase "god s"
    const bool phrase = words.find(' ') != std::string::npos;
    // A single word follows the label plainly. Several words are quoted as a phrase, so "only
    // begotten" becomes the label followed by "only begotten" in quotes.
    return StrongsLabel(code) + (phrase ? " \"" : " ") + words + (phrase ? "\"" : "");
}

// Horizontal bars, one a book that has the number, in the text colour;
// each bar and its label a link to the book's verses.
std::string BookChartSvg(StrongsCode code, const std::vector<int>& counts, const Preferences& preferences) {
    constexpr int RowHeight = 18;
    constexpr int LabelWidth = 130;
    constexpr int BarWidth = 360;
    // counts holds one entry per book from BookCountsOf, so max_element is never called on an
    // empty range.
    const int most = *std::max_element(counts.begin(), counts.end());
    int rows = 0;
    for (const int c : counts) rows += c > 0;
    // No verses in any book: no chart at all.
    if (most == 0) return {};
    const std::string colour = preferences.textColour.ToHtml();
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(LabelWidth + BarWidth + 60) +
                      "\" height=\"" + std::to_string(rows * RowHeight + 4) + "\" role=\"img\" aria-label=\"" +
                      "verses in each book\" style=\"font-size:12px;\">";
    int row = 0;
    for (int book = 0; book < BookCount; ++book) {
        const int c = counts[static_cast<std::size_t>(book)];
        if (c == 0) continue;
        const int y = row * RowHeight;
        // Scales to the largest count with a floor of 1 unit. With most 40 and c 3: 3 * 360 / 40 =
        // 27.
        const int width = std::max(1, c * BarWidth / most);
        const std::string query = StrongsLabel(code) + " book:" + std::string(BookNameTable[book]);
        // The "; " between the bars is not drawn; it parts them in the
        // page's text.
        if (row > 0) svg += "; ";
        svg += "<a href=\"" + Escaped(query) + "\">";
        svg += "<text x=\"" + std::to_string(LabelWidth - 6) + "\" y=\"" + std::to_string(y + 13) +
               "\" text-anchor=\"end\" fill=\"" + colour + "\">" + Escaped(BookNameTable[book]) + "</text> ";
        svg += "<rect x=\"" + std::to_string(LabelWidth) + "\" y=\"" + std::to_string(y + 3) + "\" width=\"" +
               std::to_string(width) + "\" height=\"" + std::to_string(RowHeight - 6) + "\" fill=\"" + colour +
               "\" fill-opacity=\"0.55\"/>";
        svg += "<text x=\"" + std::to_string(LabelWidth + width + 6) + "\" y=\"" + std::to_string(y + 13) +
               "\" fill=\"" + colour + "\">" + std::to_string(c) + "</text></a>";
        ++row;
    }
    svg += "</svg>";
    return svg;
}

// Lower case, letters and apostrophes, one space between words.
std::string RenderingText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const bool keep = IsAsciiLetter(c) || c == '\'';
        if (keep)
            out += AsciiLowerChar(c);
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::vector<Rendering> RenderingsOf(StrongsCode code) {
    std::map<std::string, int> counts;
    // Relies on WordsWithNumber listing word positions in ascending order. The scan below only
    // moves forward, so a smaller index than the current word would never match.
    for (const VerseIndex v : VersesWithNumber(code)) {
        const std::string_view text = VerseTextOf(VerseTable[static_cast<std::size_t>(v)]);
        const std::vector<int> words = WordsWithNumber(v, code);
        // Words next to each other are one rendering ("only begotten",
        // "god's"), written as the text has them, without punctuation. The
        // words are found in one pass, counted as the tables count them.
        std::size_t begin = 0;
        std::size_t end = 0;
        // Starts at -2 so the first word, even at k = 0, is never taken as next to a previous one.
        int last = -2;
        auto flush = [&] {
            if (end > begin) counts[RenderingText(text.substr(begin, end - begin))] += 1;
            begin = end = 0;
        };
        std::size_t next = 0;
        std::size_t i = 0;
        // Each pass finds the k-th run of letters in the verse. The loop ends once every tagged
        // word has been matched or the text runs out.
        for (int k = 0; next < words.size() && i < text.size(); ++k) {
            while (i < text.size() && !IsAsciiLetter(text[i])) ++i;
            const std::size_t wordBegin = i;
            while (i < text.size() && IsAsciiLetter(text[i])) ++i;
            // Skips an empty run at the end of the text and any word that is not the next tagged
            // one.
            if (wordBegin == i || words[next] != k) continue;
            ++next;
            // A gap in word positions closes the previous rendering. For tagged words 3, 4 and 7,
            // words 3 and 4 form one span and 7 another.
            if (k != last + 1) {
                flush();
                begin = wordBegin;
            }
            // The span runs from the first word's start to the latest word's end, so the
            // punctuation between is kept here and normalised by RenderingText.
            end = i;
            last = k;
        }
        flush();
    }
    std::vector<Rendering> out;
    for (auto& [words, count] : counts) out.push_back({words, count});
    // The map gives alphabetical order, and the stable sort by count keeps that order among equal
    // counts.
    std::stable_sort(out.begin(), out.end(), [](const Rendering& a, const Rendering& b) { return a.count > b.count; });
    return out;
}

std::vector<int> BookCountsOf(StrongsCode code) {
    std::vector<int> counts(BookCount, 0);
    int book = 0;
    for (const VerseIndex v : VersesWithNumber(code)) {
        while (book + 1 < BookCount && v >= BookFirstVerseTable[book + 1]) ++book;
        counts[static_cast<std::size_t>(book)] += 1;
    }
    return counts;
}

std::vector<StrongsCode> NumbersNamedBy(StrongsCode code) {
    std::vector<StrongsCode> out;
    for (const NamedNumber& n : NumbersIn(EntryOf(code).definition, IsGreek(code))) {
        // Leaves out the entry's own number and any repeat, keeping first-mention order.
        if (n.code != code && std::find(out.begin(), out.end(), n.code) == out.end()) out.push_back(n.code);
    }
    return out;
}

std::vector<StrongsCode> NumbersNaming(StrongsCode code) {
    std::vector<StrongsCode> out;
    const std::string label = StrongsLabel(code);
    // Checks every slot of one language's entries, offset from its first code.
    auto scan = [&](StrongsCode first, int slots) {
        for (int n = 1; n < slots; ++n) {
            const StrongsCode other = first + n;
            if (other == code) continue;
            const std::string_view definition = EntryOf(other).definition;
            // A cheap substring test first. It can also match a longer number (the label "H43" is
            // inside "H433"), so NumbersIn confirms an exact match.
            if (definition.find(label) == std::string_view::npos) continue;
            for (const NamedNumber& named : NumbersIn(definition, IsGreek(other))) {
                if (named.code == code) {
                    out.push_back(other);
                    // Each naming entry is added once, however often it names the number.
                    break;
                }
            }
        }
    };
    scan(0, HebrewEntrySlots);
    scan(GreekCodeBase, GreekEntrySlots);
    return out;
}

void AppendWordStudy(Page& page, StrongsCode code) {
    const SingleColumnPart single(page);
    const StrongsEntry e = EntryOf(code);
    const bool greek = IsGreek(code);
    const std::string label = StrongsLabel(code);

    page.AppendCell("<span style=\"font-size:200%;\" dir=\"auto\">" + Escaped(e.word) + "</span> <i>" +
                    Escaped(e.transliteration) + "</i> (" + Escaped(e.pronunciation) + "), " +
                    (greek ? "Greek" : "Hebrew") + " " + label);
    page.RowBreak();
    page.AppendCell(LinkedDefinition(e.definition, greek));
    page.RowBreak();
    page.RowBreak();

    // The count line and book chart are shown only when some rendering exists. Otherwise one line
    // says the text has no tagged word.
    const std::vector<Rendering> renderings = RenderingsOf(code);
    const auto verses = VersesWithNumber(code);
    if (!renderings.empty()) {
        std::string list = "<b>Translated in the KJV as</b> ";
        for (std::size_t i = 0; i < renderings.size(); ++i) {
            if (i > 0) list += ", ";
            list += "<a href=\"" + Escaped(RenderingQuery(code, renderings[i].words)) + "\">" +
                    Escaped(renderings[i].words) + "</a> (" + std::to_string(renderings[i].count) + ")";
        }
        page.AppendCell(list);
        page.RowBreak();
        page.RowBreak();
        page.AppendCell("<b>" + std::to_string(verses.size()) + (verses.size() == 1 ? " verse" : " verses") +
                        " in these books</b>");
        page.RowBreak();
        page.AppendCell(BookChartSvg(code, BookCountsOf(code), page.preferences()));
        page.RowBreak();
        page.RowBreak();
    } else {
        page.AppendCell("The King James text has no word tagged " + label + ".");
        page.RowBreak();
        page.RowBreak();
    }

    const std::vector<StrongsCode> named = NumbersNamedBy(code);
    const std::vector<StrongsCode> naming = NumbersNaming(code);
    auto appendList = [&](std::string_view title, const std::vector<StrongsCode>& codes) {
        if (codes.empty()) return;
        std::string list = "<b>" + std::string(title) + "</b> ";
        for (std::size_t i = 0; i < codes.size(); ++i) list += (i > 0 ? ", " : "") + NumberLink(codes[i]);
        page.AppendCell(list);
        page.RowBreak();
        page.RowBreak();
    };
    // Each list is skipped when empty, so an entry with no links adds nothing.
    appendList("Related:", named);
    appendList("Words from it:", naming);
}

std::string WordPopupHtml(const std::vector<StrongsCode>& codes, std::string_view word) {
    std::string html;
    for (const StrongsCode code : codes) {
        const StrongsEntry e = EntryOf(code);
        if (e.word.empty()) continue;
        std::string_view definition = e.definition;
        std::string more;
        if (definition.size() > PopupDefinitionLength) {
            // Cuts at the last space at or before the limit, or hard at the limit when there is
            // none.
            std::size_t cut = definition.rfind(' ', PopupDefinitionLength);
            if (cut == std::string_view::npos) cut = PopupDefinitionLength;
            // Never inside a character of several bytes.
            while (cut > 0 && (static_cast<unsigned char>(definition[cut]) & 0xC0) == 0x80) --cut;
            definition = definition.substr(0, cut);
            more = " ...";
        }
        const std::string label = StrongsLabel(code);
        html += "<div class=\"qm-entry\"><span class=\"qm-word\" dir=\"auto\">" + Escaped(e.word) + "</span> <i>" +
                Escaped(e.transliteration) + "</i> (" + Escaped(e.pronunciation) + ") <a href=\"" + label + "\">" +
                label + "</a><div class=\"qm-def\">" + Escaped(definition) + more + "</div></div>";
    }
    // The dictionary line is added only when at least one entry was written and a word was given.
    if (!html.empty() && !word.empty()) {
        const std::string query = "dictionary:" + Escaped(word);
        html += "<div class=\"qm-entry\"><a href=\"" + query + "\">" + query + "</a></div>";
    }
    return html;
}

}  // namespace quillmere
