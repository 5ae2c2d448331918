// The document the toolkit's own HTML window shows (HTML 3.2: no style
// sheet, no script): the page text with the theme's colours for the
// headings and the typed word written into it, the single layout's body
// without its table (the view keeps the table's margin itself), and a long
// page cut into pieces between verses. The first piece is shown at once;
// each later one is parsed after the page's body tag and added at the end.
#pragma once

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

// The document for the page text on the background; `doc`'s memory is
// reused from one page to the next.
void BuildPlainViewDocument(PlainViewDocument& doc, std::string_view pageText, Colour background);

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
