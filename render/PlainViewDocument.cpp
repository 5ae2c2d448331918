#include "render/PlainViewDocument.h"

#include <cctype>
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
        out.append(page.substr(from, at - from));
        out.append(by);
        from = at + replaced.size();
        at = from - 1;
    }
    out.append(page.substr(from));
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

}  // namespace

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

void BuildPlainViewDocument(PlainViewDocument& doc, std::string_view pageText, Colour background) {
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
