#include "render/PlainViewDocument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "render/Page.h"
#include "render/PageStyle.h"
#include "render/PageWordMarking.h"
#include "render/ThemeColours.h"

namespace quillmere {

namespace {

// The marker the page-word marking leaves after each red mark.
constexpr std::string_view PageWordMarker = "<marking>";

std::string ColourStyle(Colour colour) { return "style='color:" + colour.ToHtml() + ";'"; }

// The note's pencil is in few text fonts (not in Windows' serif and sans
// fonts), and the HTML window draws each word in its own font without
// looking for the letter in another: it is written in a symbol font, the
// first of these the system has.
constexpr std::string_view SymbolFontOpen = "<font face=\"Segoe UI Symbol,DejaVu Sans,Symbola\">";

void AppendText(std::string& out, std::string_view text) {
    for (std::size_t at = text.find(NotePencil); at != std::string_view::npos; at = text.find(NotePencil)) {
        out.append(text.substr(0, at));
        out.append(SymbolFontOpen);
        out.append(NotePencil);
        out.append("</font>");
        text.remove_prefix(at + NotePencil.size());
    }
    out.append(text);
}

// The page text with the headings' orange and the typed word's red in the
// variants for the background, divisions aligned, the markers left out.
void AppendInTheme(std::string& out, std::string_view page, Colour background) {
    const PageTheme theme = ThemeOf(background);
    const std::string headingOpen = "<span " + std::string(OrangeHeadingStyle);
    const std::string headingThemed = "<span " + ColourStyle(ThemeColourOf(ThemeRole::Heading, theme));
    const std::string typedThemed = "<span " + ColourStyle(ThemeColourOf(ThemeRole::TypedWord, theme)) + ">";
    std::size_t from = 0;
    for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        const std::string_view rest = page.substr(at);
        std::string_view replaced;
        std::string_view by;
        if (rest.starts_with("<div ") && rest.substr(0, rest.find('>')).find(" align=") == std::string_view::npos) {
            // The HTML window lays out a division as a block of its own
            // only when it is aligned.
            replaced = "<div ";
            by = "<div align=\"left\" ";
        } else if (rest.starts_with(PageWordMarker)) {
            replaced = PageWordMarker;
        } else if (rest.starts_with(PageWordMarkOpen)) {
            replaced = PageWordMarkOpen;
            by = typedThemed;
        } else if (rest.starts_with(headingOpen)) {
            replaced = headingOpen;
            by = headingThemed;
        } else {
            continue;
        }
        AppendText(out, page.substr(from, at - from));
        out.append(by);
        from = at + replaced.size();
        at = from - 1;
    }
    AppendText(out, page.substr(from));
}

bool SameName(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != lower[i]) return false;
    }
    return true;
}

bool IsVoid(std::string_view name) {
    for (std::string_view v : {"br", "img", "hr", "wbr", "meta", "link", "input", "col", "area"}) {
        if (SameName(name, v)) return true;
    }
    return false;
}

// Pixels for a length in the text's size (the window's 96 pixels an inch).
int Pixels(double em, int points) { return static_cast<int>(std::lround(em * points * 96.0 / 72.0)); }

struct HeadingLook {
    int fontSize;      // of the window's seven
    double marginTop;  // in the text's size
    double marginBottom;
};

// As the web view's style sheet has them (h3 by the engine's own sheet).
HeadingLook LookOf(char level) {
    switch (level) {
        case '1': return {7, 0.4 * 1.6, 0.4 * 1.6};
        case '2': return {5, 0.5 * 1.25, 0.3 * 1.25};
        default: return {4, 1.17, 1.17};
    }
}

// The colour a heading span gives its heading: the theme's heading colour
// for the page's orange, the span's own colour, or none.
std::string SpanColour(std::string_view spanTag, PageTheme theme) {
    if (spanTag.find(OrangeHeadingStyle) != std::string_view::npos) return ThemeColourOf(ThemeRole::Heading, theme).ToHtml();
    const std::size_t at = spanTag.find("color:#");
    if (at == std::string_view::npos || at + 14 > spanTag.size()) return {};
    return std::string(spanTag.substr(at + 6, 7));
}

void AppendHeading(std::string& out, char level, std::string_view colour, std::string_view text, int points) {
    const HeadingLook look = LookOf(level);
    out += "<table cellspacing=0 cellpadding=0 width=\"100%\"><tr><td height=";
    out += std::to_string(Pixels(look.marginTop, points));
    out += "></td></tr><tr><td><font size=";
    out += std::to_string(look.fontSize);
    if (!colour.empty()) {
        out += " color=\"";
        out += colour;
        out += '"';
    }
    out += "><b>";
    out += text;
    out += "</b></font></td></tr><tr><td height=";
    out += std::to_string(Pixels(look.marginBottom, points));
    out += "></td></tr></table>";
}

}  // namespace

std::array<int, 7> PlainFontSizes(int points) {
    const auto scaled = [points](double times) { return std::max(1, static_cast<int>(std::lround(times * points))); };
    return {scaled(0.75), scaled(0.83), points, scaled(1.17), scaled(1.25), scaled(1.44), scaled(1.6)};
}

std::string PlainHeadings(std::string_view page, Colour background, int points) {
    const PageTheme theme = ThemeOf(background);
    std::string out;
    out.reserve(page.size() + 512);
    std::size_t from = 0;
    for (std::size_t at = page.find("<h"); at != std::string_view::npos; at = page.find("<h", at + 1)) {
        if (at + 4 > page.size() || page[at + 2] < '1' || page[at + 2] > '3' || page[at + 3] != '>') continue;
        const char level = page[at + 2];
        const std::string close = std::string("</h") + level + ">";
        const std::size_t end = page.find(close, at);
        if (end == std::string_view::npos) continue;
        std::size_t start = at;
        int opens = 0;
        int closes = 0;
        std::string colour;
        // A heading span just before the heading.
        if (at > from && page[at - 1] == '>') {
            const std::size_t open = page.rfind('<', at - 1);
            if (open != std::string_view::npos && open >= from && page.substr(open).starts_with("<span")) {
                colour = SpanColour(page.substr(open, at - open), theme);
                start = open;
                ++opens;
            }
        }
        // The heading's text without the spans in it.
        std::string text;
        const std::string_view inner = page.substr(at + 4, end - at - 4);
        std::size_t kept = 0;
        for (auto tag = NextTag(inner, 0); tag; tag = NextTag(inner, tag->end)) {
            if (!SameName(tag->name, "span")) continue;
            text.append(inner.substr(kept, tag->begin - kept));
            kept = tag->end;
            if (tag->closing) {
                ++closes;
            } else {
                ++opens;
                if (colour.empty()) colour = SpanColour(inner.substr(tag->begin, tag->end - tag->begin), theme);
            }
        }
        text.append(inner.substr(kept));
        std::size_t after = end + close.size();
        // The close of a span opened before the heading and not in it.
        if (opens > closes && page.substr(after).starts_with("</span>")) after += 7;
        out.append(page.substr(from, start - from));
        AppendHeading(out, level, colour, text, points);
        from = after;
        at = after - 1;
    }
    out.append(page.substr(from));
    return out;
}

std::vector<std::size_t> PlainPieceCuts(std::string_view text, std::size_t start, std::size_t bytes) {
    std::vector<std::size_t> cuts;
    std::size_t last = 0;
    int depth = 0;
    for (auto tag = NextTag(text, start); tag; tag = NextTag(text, tag->end)) {
        const std::string_view name = tag->name;
        if (name.empty()) continue;
        const std::size_t after = tag->end;
        if (IsVoid(name)) {
            if (depth == 0 && !tag->closing && SameName(name, "br") && after - last >= bytes && after < text.size()) {
                cuts.push_back(after);
                last = after;
            }
            continue;
        }
        if (tag->closing) {
            if (depth > 0) --depth;
            continue;
        }
        // A link that opens outside any element: a verse's number, where a
        // chapter's running text may be cut when no line break comes.
        if (depth == 0 && SameName(name, "a") && tag->begin - last >= 2 * bytes) {
            cuts.push_back(tag->begin);
            last = tag->begin;
        }
        if (!tag->selfClosing) ++depth;
    }
    return cuts;
}

void BuildPlainViewDocument(PlainViewDocument& doc, std::string_view pageText, Colour background, int points) {
    const std::string withHeadings = PlainHeadings(pageText, background, points);
    pageText = withHeadings;
    doc.text.clear();
    doc.pieces.clear();
    doc.openingLength = 0;
    doc.single = false;
    doc.text.reserve(pageText.size() + 64);
    const std::size_t start = SingleBodyStart(pageText);
    if (start == std::string_view::npos) {
        AppendInTheme(doc.text, pageText, background);
        doc.pieces.push_back({0, doc.text.size()});
        return;
    }
    // The body tag, then the body without the table around it.
    const std::size_t bodyEnd = pageText.find('>') + 1;
    doc.text.append(pageText.substr(0, bodyEnd));
    doc.openingLength = bodyEnd;
    doc.single = true;
    AppendInTheme(doc.text, pageText.substr(start), background);
    const std::string_view text = doc.text;
    std::size_t from = 0;
    if (text.size() >= PlainPieceBytes) {
        for (const std::size_t cut : PlainPieceCuts(text, bodyEnd, PlainPieceBytes)) {
            doc.pieces.push_back({from, cut - from});
            from = cut;
        }
    }
    doc.pieces.push_back({from, text.size() - from});
}

std::string PlainPopupDocument(std::string_view popupText, const Preferences& preferences) {
    std::string doc = BodyTag(preferences);
    AppendInTheme(doc, popupText, preferences.backgroundColour);
    return doc;
}

std::string PieceText(const PlainViewDocument& doc, std::size_t index) {
    if (index >= doc.pieces.size()) return {};
    const DocumentPiece piece = doc.pieces[index];
    std::string text;
    if (index > 0) {
        text.reserve(doc.openingLength + piece.length);
        text.append(doc.text, 0, doc.openingLength);
    }
    text.append(doc.text, piece.from, piece.length);
    return text;
}

bool PieceContinuesParagraph(const PlainViewDocument& doc, std::size_t index) {
    if (index == 0 || index >= doc.pieces.size()) return false;
    return !std::string_view(doc.text).substr(0, doc.pieces[index].from).ends_with("<br>");
}

}  // namespace quillmere
