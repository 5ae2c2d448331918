// The document the toolkit's own HTML window shows (HTML 3.2: no style
// sheet, no script): the page text with the theme's colours for the
// headings and the typed word written into it, the headings written as the
// window knows them (a font of the web view's heading size in the heading
// colour, in a table whose empty rows give the web view's margins above and
// below), the single layout's body without its table (the view keeps the
// table's margin itself), and a long page cut into pieces between verses. The first piece is shown at once;
// each later one is parsed after the page's body tag and added at the end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/ViewDocument.h"
#include "settings/Preferences.h"

namespace quillmere {

// Pages shorter than this come in one piece; longer ones in pieces of
// about this size, cut between elements (after a line break or before a
// link) that stand outside any other.
inline constexpr std::size_t PlainPieceBytes = 16 * 1024;

struct PlainViewDocument {
    std::string text;
    // text.substr(0, openingLength): the body tag, which a later piece is
    // parsed after.
    std::size_t openingLength = 0;
    // The single layout, its table left out.
    bool single = false;
    // The first piece (from the start of the text) and the rest in order.
    std::vector<DocumentPiece> pieces;
};

// The document for the page text on the background, its text `points`
// high (the margins around headings follow it); `doc`'s memory is reused
// from one page to the next.
void BuildPlainViewDocument(PlainViewDocument& doc, std::string_view pageText, Colour background, int points);

// The window's seven font sizes (points, for <font size=1..7>) for a page
// in `points`: 3 the text, 2 <small>, and the headings' sizes of the web
// view's style sheet, 7 for h1 (1.6 times the text), 5 for h2 (1.25
// times) and 4 for h3 (1.17 times).
std::array<int, 7> PlainFontSizes(int points);

// The extra height the window gives each line of text, as a share of the
// line's own (the font's height): the web view's line height of 1.45 times
// the text's size, where a font's own line is about 1.16 times it.
inline constexpr double PlainLineGap = 1.45 / 1.16 - 1.0;

// The page text with its headings (h1 to h3, with a heading span just
// around them or inside them) as the window knows them.
std::string PlainHeadings(std::string_view page, Colour background, int points);

// The text the view parses for a piece: the first as it is, a later one
// after the page's body tag.
std::string PieceText(const PlainViewDocument& doc, std::size_t index);

// Whether the piece (after the first) begins in the middle of a paragraph
// (cut before a link, not after a line break): its first words go on the
// line before them.
bool PieceContinuesParagraph(const PlainViewDocument& doc, std::size_t index);

// The document of the popup of the original word in the HTML view: the
// popup's text (WordPopupHtml) in the page's colours.
std::string PlainPopupDocument(std::string_view popupText, const Preferences& preferences);

// The places where a body from `start` on may be cut into pieces of about
// `bytes`: after a line break that stands outside any open element, or,
// where none comes for twice that, before such a link; never inside a
// verse's markup.
std::vector<std::size_t> PlainPieceCuts(std::string_view text, std::size_t start, std::size_t bytes);

}  // namespace quillmere
