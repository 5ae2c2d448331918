#include "render/ViewDocument.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "render/Page.h"
#include "render/ThemeColours.h"

namespace quillmere {

namespace {

constexpr std::string_view SingleOpen = "<td>";
constexpr std::string_view BlockOpen = "<div class=\"qm-block\"";
constexpr std::string_view BlockClose = "</div>";
// The marker the page-word marking leaves after each red mark; the view has
// no use for it, and left open it would nest the rest of the page in it.
constexpr std::string_view PageWordMarker = "<marking>";

bool IsVoidElement(std::string_view name) {
    static constexpr std::array<std::string_view, 15> voids = {
        "br", "img", "hr", "input", "meta", "link", "wbr", "col", "area", "base", "embed", "source", "track", "param",
        "marking"};
    for (auto v : voids) {
        if (name.size() != v.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(name[i])) != v[i]) {
                same = false;
                break;
            }
        }
        if (same) return true;
    }
    return false;
}

void AppendEstimatedBlockOpen(std::string& out, std::size_t bytes, int breaks) {
    // A rough height for the block while it is skipped: about 110
    // characters a line at the usual width, 1.5 lines' height each.
    const std::size_t lines = bytes / 110 + static_cast<std::size_t>(breaks);
    const std::size_t em = lines * 3 / 2 + 1;
    out += BlockOpen;
    out += " style=\"contain-intrinsic-height:auto ";
    out += std::to_string(em);
    out += "em\">";
}

// Appends the text without the page-word markers (a page marked for a
// common word holds thousands of them).
void AppendWithoutMarkers(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t at = text.find(PageWordMarker); at != std::string_view::npos;
         at = text.find(PageWordMarker, from)) {
        out.append(text.substr(from, at - from));
        from = at + PageWordMarker.size();
    }
    out.append(text.substr(from));
}

void AppendAsIs(std::string& out, std::string_view text) { out.append(text); }

// Appends the page text with its single-column body cut into blocks; each
// stretch of the page goes through `append`.
void AppendBlocks(std::string& out, std::string_view page, void (*append)(std::string&, std::string_view)) {
    const std::size_t start = SingleBodyStart(page);
    if (start == std::string_view::npos) {
        append(out, page);
        return;
    }

    // Cut points: after every BreaksPerBlock-th "<br>" that stands outside
    // any open element, so a cut never splits a verse's markup.
    std::vector<std::size_t> cuts;
    int depth = 0;
    int breaks = 0;
    for (auto tag = NextTag(page, start); tag; tag = NextTag(page, tag->end)) {
        const std::string_view name = tag->name;
        if (name.empty()) continue;
        if (IsVoidElement(name)) {
            if (depth == 0 && !tag->closing && (name == "br" || name == "BR") && ++breaks % BreaksPerBlock == 0) {
                cuts.push_back(tag->end);
            }
            continue;
        }
        if (tag->closing) {
            if (depth > 0) --depth;
        } else if (!tag->selfClosing) {
            ++depth;
        }
    }
    if (cuts.empty()) {
        append(out, page);
        return;
    }

    out.reserve(out.size() + page.size() + (cuts.size() + 1) * 80);
    append(out, page.substr(0, start));
    std::size_t from = start;
    cuts.push_back(page.size());
    for (std::size_t cut : cuts) {
        if (cut <= from) continue;
        AppendEstimatedBlockOpen(out, cut - from, BreaksPerBlock);
        append(out, page.substr(from, cut - from));
        out += BlockClose;
        from = cut;
    }
}

}  // namespace

std::optional<PageTag> NextTag(std::string_view text, std::size_t from) {
    const std::size_t open = text.find('<', from);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    PageTag tag;
    std::string_view inside = text.substr(open + 1, close - open - 1);
    tag.closing = inside.starts_with('/');
    if (tag.closing) inside.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd]))) ++nameEnd;
    tag.name = inside.substr(0, nameEnd);
    tag.selfClosing = inside.ends_with('/');
    tag.begin = open;
    tag.end = close + 1;
    return tag;
}

std::size_t SingleBodyStart(std::string_view page) {
    const std::size_t bodyEnd = page.find('>');
    if (!page.starts_with("<body") || bodyEnd == std::string_view::npos) return std::string_view::npos;
    std::string_view rest = page.substr(bodyEnd + 1);
    if (!rest.starts_with(PageTableOpen)) return std::string_view::npos;
    rest.remove_prefix(PageTableOpen.size());
    if (!rest.starts_with(SingleOpen)) return std::string_view::npos;
    return bodyEnd + 1 + PageTableOpen.size() + SingleOpen.size();
}

std::string SplitIntoBlocks(std::string_view page) {
    std::string out;
    AppendBlocks(out, page, &AppendAsIs);
    return out;
}

std::size_t SplitOffRest(std::string_view doc, std::vector<DocumentPiece>& rest) {
    rest.clear();
    if (doc.size() < FirstPartBytes) return doc.size();
    std::size_t cut = doc.find(BlockOpen);
    for (int i = 0; i < FirstPartBlocks && cut != std::string::npos; ++i) cut = doc.find(BlockOpen, cut + 1);
    if (cut == std::string::npos) return doc.size();
    std::size_t from = cut;
    while (from < doc.size()) {
        std::size_t to = doc.find(BlockOpen, from + PieceBytes);
        if (to == std::string::npos) to = doc.size();
        rest.push_back({from, to - from});
        from = to;
    }
    return cut;
}

std::string CssFontFamily(std::string_view face, std::string_view standardFace) {
    std::string out;
    auto appendQuoted = [&out](std::string_view name) {
        out += '"';
        for (unsigned char c : name) {
            if (c < 0x20 || c == 0x7f) continue;
            if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\%x ", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += "\",";
    };
    // A face of the user's, else the toolkit's standard face; a named face
    // that is missing falls back to a serif like the default face.
    if (!face.empty()) {
        appendQuoted(face);
    } else if (!standardFace.empty()) {
        appendQuoted(standardFace);
    }
    // Fallbacks with wide coverage, so verses of any script find a font.
    out += "\"DejaVu Serif\",\"Noto Serif\",\"Liberation Serif\",serif";
    return out;
}

std::string DataUrl(std::string_view mime, std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "data:";
    out += mime;
    out += ";base64,";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string BuildViewDocument(std::string_view pageText, const ViewStyle& style) {
    std::string doc;
    BuildViewDocument(doc, pageText, style);
    return doc;
}

void BuildViewDocument(std::string& doc, std::string_view pageText, const ViewStyle& style) {

    const double points = style.fontPoints > 0 ? style.fontPoints : style.standardPoints;
    char size[32];
    std::snprintf(size, sizeof size, "%.1fpt", points > 0 ? points : 10.0);
    const std::string bg = style.background.ToHtml();

    // The policy: nothing is loaded from anywhere but the document itself;
    // images and fonts only as data. The page's markup runs no script (the
    // view turns that off), so "unsafe-eval" only lets the window's own
    // calls into the page through, which the toolkit wraps in eval.
    doc.clear();
    ReserveText(doc, pageText.size() + pageText.size() / 64 + style.backgroundImageUrl.size() + 1200);
    doc += "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
           "script-src 'unsafe-eval'; style-src 'unsafe-inline'; img-src data:; font-src data:\">"
           "<meta name=\"quillmere-page\" content=\"";
    doc += std::to_string(style.serial);
    doc += "\"><style>html,body{margin:0;background-color:";
    doc += bg;
    doc += ";}body{font-family:";
    doc += CssFontFamily(style.fontFace, style.standardFace);
    doc += ";font-size:";
    doc += size;
    doc += ";line-height:1.45;";
    if (!style.backgroundImageUrl.empty()) {
        doc += "background-image:url(\"";
        doc += style.backgroundImageUrl;  // a data: URL of base64 text only
        doc += "\");";
    }
    // A border around the page, as the single layout's table cell has one
    // of its own: the parallel layout's heading would otherwise touch the
    // window's edge.
    doc += "padding:0 10px;}a:visited{color:inherit;}h1{font-size:1.6em;margin:0.4em 0;}h2{font-size:1.25em;margin:0.5em 0 0.3em;}"
           "td{vertical-align:top;}"
           ".qm-block{content-visibility:auto;contain-intrinsic-height:auto 40em;}";
    doc += ThemeStyleSheet(style.background);
    doc += "</style></head>";
    AppendBlocks(doc, pageText, &AppendWithoutMarkers);
}

}  // namespace quillmere
