/*
 * Turns a list of verse indices into a citation in plain text and HTML. RunsOf drops out-of-range
 * and repeated indices and groups the rest into runs of consecutive verses within one book. For
 * each run, CiteVerses builds a reference through RunReference and a quotation through
 * AppendVerseText. The quotations are joined with line breaks in the text and as one paragraph
 * each in the HTML. Every verse's book, chapter, verse and text come from splitting its VerseTable
 * string.
 */
#include "render/Citation.h"

#include <vector>

#include "render/HtmlText.h"

namespace quillmere {

namespace {

struct Address {
    std::string_view book;
    std::string_view chapter;
    std::string_view verse;
    std::string_view text;
};

Address AddressOf(VerseIndex v) {
    const VerseAddress a = SplitVerseString(VerseTable[v]);
    return {a.book, a.chapter, a.verse, a.text};
}

// The verse text with its supplied words ("[was]") as chosen: plain text
// keeps brackets only when they are chosen; HTML writes italics.
void AppendVerseText(std::string& text, std::string& html, std::string_view verse, CitationSupplied supplied) {
    // Brackets are paired left to right. An '[' with no later ']' ends the pairing, and the rest
    // goes in as it is, bracket included. With Italics, "he [was] there" gives the text "he was
    // there" and the HTML "he <i>was</i> there".
    std::size_t from = 0;
    while (from < verse.size()) {
        const std::size_t open = verse.find('[', from);
        const std::size_t close = open == std::string_view::npos ? open : verse.find(']', open + 1);
        if (close == std::string_view::npos) {
            text += verse.substr(from);
            html += EscapeHtmlText(verse.substr(from));
            return;
        }
        const std::string_view before = verse.substr(from, open - from);
        const std::string_view words = verse.substr(open + 1, close - open - 1);
        text += before;
        html += EscapeHtmlText(before);
        switch (supplied) {
            case CitationSupplied::Italics:
                text += words;
                html += "<i>" + EscapeHtmlText(words) + "</i>";
                break;
            case CitationSupplied::Brackets:
                text += "[" + std::string(words) + "]";
                html += "[" + EscapeHtmlText(words) + "]";
                break;
            case CitationSupplied::Plain:
                text += words;
                html += EscapeHtmlText(words);
                break;
        }
        from = close + 1;
    }
}

// Runs of verses that follow one another in the Bible and in the list,
// within one book.
struct Run {
    VerseIndex first;
    VerseIndex last;
};

bool SameBook(VerseIndex a, VerseIndex b) { return AddressOf(a).book == AddressOf(b).book; }

std::vector<Run> RunsOf(std::span<const VerseIndex> verses) {
    std::vector<Run> runs;
    // seen is sized to VerseCount, so a repeat is dropped wherever it stands in the list, not only
    // when next to the first. Because order is kept, 10, 11, 12, 20 makes runs 10-12 and 20, while
    // 11, 10 makes two runs.
    std::vector<bool> seen(VerseCount, false);
    for (const VerseIndex v : verses) {
        if (v < 0 || v >= VerseCount || seen[v]) continue;
        seen[v] = true;
        // The index after a book's last verse is the next book's first verse. The book check
        // stops, for example, Malachi's last verse and Matthew 1:1 from joining one run.
        if (!runs.empty() && runs.back().last + 1 == v && SameBook(runs.back().last, v)) {
            runs.back().last = v;
        } else {
            runs.push_back({v, v});
        }
    }
    return runs;
}

}  // namespace

std::string RunReference(VerseIndex first, VerseIndex last) {
    const Address a = AddressOf(first);
    std::string ref(a.book);
    ref += ' ';
    ref += a.chapter;
    ref += ':';
    ref += a.verse;
    // The book comes from the first verse only, since runs never cross books. The chapter is
    // repeated only when the run ends in another chapter.
    if (last == first) return ref;
    const Address b = AddressOf(last);
    ref += '-';
    if (b.chapter != a.chapter) {
        ref += b.chapter;
        ref += ':';
    }
    ref += b.verse;
    return ref;
}

Citation CiteVerses(std::span<const VerseIndex> verses, const CitationChoices& choices) {
    Citation c;
    const std::vector<Run> runs = RunsOf(verses);
    for (const Run& run : runs) {
        std::string reference = RunReference(run.first, run.last);
        if (choices.versionName) {
            reference += ' ';
            reference += CitationVersionName;
        }
        std::string quote = "\"";
        std::string quoteHtml = "&quot;";
        // chapter follows the previous verse's chapter. The first number shows the verse alone,
        // and a later verse in a new chapter shows "4:1".
        std::string_view chapter = AddressOf(run.first).chapter;
        for (VerseIndex v = run.first; v <= run.last; ++v) {
            const Address a = AddressOf(v);
            if (v > run.first) {
                quote += ' ';
                quoteHtml += ' ';
            }
            if (choices.verseNumbers) {
                // The chapter goes with the number where the run enters a new one.
                std::string number(a.verse);
                if (a.chapter != chapter) number = std::string(a.chapter) + ":" + number;
                chapter = a.chapter;
                quote += number + " ";
                quoteHtml += "<sup>" + number + "</sup> ";
            }
            AppendVerseText(quote, quoteHtml, a.text, choices.supplied);
        }
        quote += '"';
        quoteHtml += "&quot;";
        // The line break comes before each quotation but the first. The HTML needs none because
        // each quotation is its own paragraph.
        if (!c.text.empty()) c.text += '\n';
        c.html += "<p>";
        if (choices.reference == CitationReference::Before) {
            c.text += reference + " " + quote;
            // quoteHtml is already escaped piece by piece in AppendVerseText, so only the
            // reference is escaped here.
            c.html += EscapeHtmlText(reference) + " " + quoteHtml;
        } else {
            c.text += quote + " " + reference;
            c.html += quoteHtml + " " + EscapeHtmlText(reference);
        }
        c.html += "</p>";
    }
    return c;
}

}  // namespace quillmere
