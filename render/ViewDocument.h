// The document the desktop page view loads: a head of ours (character set,
// security policy, fonts, colours, background image, layout helpers) around
// the page text that ShowPage builds. Long pages are cut into blocks that the
// view may skip laying out while they are off screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Preferences.h"

namespace quillmere {

struct ViewStyle {
    std::string fontFace;          // "" = the toolkit's standard face
    double fontPoints = 0;         // <= 0: the toolkit's standard size
    std::string standardFace;      // the toolkit's standard face (fallback)
    double standardPoints = 10;    // the toolkit's standard size
    Colour background{255, 255, 255};
    std::string backgroundImageUrl;  // a data: URL, or "" for none
    unsigned long serial = 0;        // tells one shown page from the next
};

// Top-level line breaks of the single layout per skippable block.
inline constexpr int BreaksPerBlock = 150;

// The whole document for the page text (body tag, table opening, body).
std::string BuildViewDocument(std::string_view pageText, const ViewStyle& style);
// The same into `doc`, whose memory is reused from one page to the next.
void BuildViewDocument(std::string& doc, std::string_view pageText, const ViewStyle& style);

// A CSS font-family list for a face name from the settings: the face
// quoted and escaped, then fallbacks that cover most scripts.
std::string CssFontFamily(std::string_view face, std::string_view standardFace);

// The page text with its single-column body cut into blocks of
// BreaksPerBlock top-level "<br>" each. Pages of the parallel layout (table
// rows) and short pages come back unchanged.
std::string SplitIntoBlocks(std::string_view pageText);

// A tag of a page text: its name (letters and digits), whether it closes an
// element or closes itself ("<br/>"), where it begins and ends (after '>').
struct PageTag {
    std::string_view name;
    bool closing = false;
    bool selfClosing = false;
    std::size_t begin = 0;
    std::size_t end = 0;
};
// The first whole tag at or after `from`; none when no whole tag follows.
std::optional<PageTag> NextTag(std::string_view text, std::size_t from);

// Where the single layout's body begins: after the body tag and the table
// opening with its one cell; npos for the parallel layout or another shape.
std::size_t SingleBodyStart(std::string_view page);

// A long document is shown in parts: its first blocks at once, the rest in
// pieces of about PieceBytes, each a stretch of whole blocks.
inline constexpr std::size_t FirstPartBytes = 256 * 1024;  // shorter ones come whole
inline constexpr int FirstPartBlocks = 1;
inline constexpr std::size_t PieceBytes = 512 * 1024;
struct DocumentPiece {
    std::size_t from;
    std::size_t length;
};
// The length of the document's first part; the pieces of the rest (none for
// a document that comes whole) into `rest`, whose memory is reused.
std::size_t SplitOffRest(std::string_view doc, std::vector<DocumentPiece>& rest);

// "data:<mime>;base64,..." for the bytes.
std::string DataUrl(std::string_view mime, std::string_view bytes);

}  // namespace quillmere
