#include "cli/PageText.h"

#include "data/AsciiText.h"
#include "data/VerseStore.h"
#include "render/HeadingLinks.h"
#include "render/Page.h"

namespace quillmere {

namespace {

struct Entity {
    std::string_view code;
    char ch;
};
constexpr Entity Entities[] = {{"&#60;", '<'}, {"&#62;", '>'}, {"&lt;", '<'}, {"&gt;", '>'},
                               {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};

// What a tag turns into in the text.
std::string_view TagText(std::string_view tag) {
    std::string name;
    for (char c : tag.substr(1)) {
        if (c == ' ' || c == '>') break;
        name += AsciiLowerChar(c);
    }
    if (name == "br" || name == "/tr" || name == "/h1" || name == "/h2" || name == "/li" || name == "ul" ||
        name == "/ul" || name == "table" || name == "/table" || name == "h1" || name == "h2" || name == "p" ||
        name == "/p" || name == "/div" || name == "/caption") {
        return "\n";
    }
    if (name == "li") return "- ";
    if (name == "/td" || name == "/th") return " | ";
    return "";
}

// A verse-number link inside a running passage starts a new line, except
// right after the book link of a heading ("<a href="John 3">John</a> ") and
// directly after another tag (a list item), which places the text itself.
bool StartsVerseInPassage(std::string_view html, std::size_t at) {
    if (html.compare(at, 17, "<a href=\"related:") != 0) return false;
    const std::string_view before = html.substr(0, at);
    return !before.ends_with("</a> ") && !before.ends_with("\"") && !before.ends_with(" - ") &&
           !before.ends_with('>');
}

// A heading's " <a href="commentary:...">Commentary</a>" at i: its length,
// else 0. The link word belongs to the page in the window; the text keeps
// the plain references it always had.
std::size_t HeadingCommentaryLink(std::string_view html, std::size_t i) {
    constexpr std::string_view opening = " <a href=\"commentary:";
    if (html.compare(i, opening.size(), opening) != 0) return 0;
    const auto tagEnd = html.find('>', i + opening.size());
    if (tagEnd == std::string_view::npos) return 0;
    const std::string closing = std::string(CommentaryLinkLabel) + "</a>";
    if (html.compare(tagEnd + 1, closing.size(), closing) != 0) return 0;
    return tagEnd + 1 + closing.size() - i;
}

std::string TidyLines(const std::string& raw) {
    std::string out;
    ReserveText(out, raw.size());
    std::string line;
    int blank = 0;
    auto flush = [&](bool newline) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '|')) line.pop_back();
        std::size_t start = line.find_first_not_of(" |");
        line = start == std::string::npos ? std::string() : line.substr(start);
        if (line.empty()) {
            if (++blank == 1 && !out.empty()) out += '\n';
        } else {
            blank = 0;
            out += line;
            if (newline) out += '\n';
        }
        line.clear();
    };
    for (char c : raw) {
        if (c == '\n') {
            flush(true);
        } else if (c == '\r' || c == '\t') {
            line += ' ';
        } else if (!(c == ' ' && (line.empty() || line.back() == ' '))) {
            line += c;
        }
    }
    flush(true);
    while (out.ends_with("\n\n")) out.pop_back();
    return out;
}

}  // namespace

std::string PageToText(std::string_view html) {
    std::string raw;
    ReserveText(raw, html.size());
    for (std::size_t i = 0; i < html.size();) {
        if (const std::size_t link = HeadingCommentaryLink(html, i)) {
            i += link;
            continue;
        }
        if (html[i] == '<') {
            const auto end = html.find('>', i);
            if (end == std::string_view::npos) break;
            if (StartsVerseInPassage(html, i)) raw += '\n';
            raw += TagText(html.substr(i, end - i + 1));
            // A chart with a title is told by its title alone (the tables
            // beside it carry its figures); one without is read as its text.
            if (html.compare(i, 4, "<svg") == 0) {
                const auto titleAt = html.find("<title", end);
                const auto close = html.find("</svg>", end);
                if (close == std::string_view::npos) break;
                const auto titleEnd = titleAt < close ? html.find('>', titleAt) : std::string_view::npos;
                const auto titleClose = titleEnd < close ? html.find("</title>", titleEnd) : std::string_view::npos;
                if (titleClose < close) {
                    raw += '\n';
                    raw += PageToText(html.substr(titleEnd + 1, titleClose - titleEnd - 1));
                    raw += '\n';
                    i = close + 6;
                    continue;
                }
            }
            i = end + 1;
            continue;
        }
        if (html[i] == '&') {
            bool decoded = false;
            for (const auto& e : Entities) {
                if (html.compare(i, e.code.size(), e.code) == 0) {
                    raw += e.ch;
                    i += e.code.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        raw += html[i++];
    }
    return TidyLines(raw);
}

std::string VerseReferenceLines(const std::vector<int>& verses) {
    std::string out;
    for (int v : verses) {
        if (v < 0 || v >= VerseCount) continue;
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        out.append(a.book).append(" ").append(a.chapter).append(":").append(a.verse).append("\n");
    }
    return out;
}

}  // namespace quillmere
