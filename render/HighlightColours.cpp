/*
 * Keeps the five highlight colours in a fixed table and looks them up by 1-based number or by
 * name. HighlightStyle picks a colour's dark or light fill from the page's theme, and adds black
 * or white text when the page's own text colour would read poorly on that fill.
 */
#include "render/HighlightColours.h"

#include <array>

#include "data/AsciiText.h"

namespace quillmere {

namespace {

// Light backgrounds keep black text above 12:1, the dark ones white text
// above 7:1.
constexpr std::array<HighlightColour, 5> Table = {{
    {"yellow", "Yellow", 'y', {0xFF, 0xF1, 0x76}, {0x5C, 0x4E, 0x00}},
    {"green", "Green", 'g', {0xB9, 0xF6, 0xCA}, {0x1B, 0x5E, 0x20}},
    {"blue", "Blue", 'b', {0xB3, 0xE5, 0xFC}, {0x0D, 0x47, 0xA1}},
    {"pink", "Pink", 'p', {0xF8, 0xBB, 0xD0}, {0x88, 0x0E, 0x4F}},
    {"orange", "Orange", 'o', {0xFF, 0xCC, 0x80}, {0x7A, 0x3E, 0x00}},
}};

constexpr double ReadableContrast = 4.5;

}  // namespace

std::span<const HighlightColour> HighlightColours() { return Table; }

std::optional<int> HighlightNumber(std::string_view name) {
    const std::string lower = AsciiLower(name);
    for (std::size_t i = 0; i < Table.size(); ++i) {
        // Names are compared after AsciiLower, so "Blue" and "BLUE" both give 3, the table index
        // plus one.
        if (Table[i].name == lower) return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

const HighlightColour* HighlightByNumber(int number) {
    // Zero, negative numbers and numbers past five give nullptr rather than reading the table.
    if (number < 1 || number > static_cast<int>(Table.size())) return nullptr;
    return &Table[static_cast<std::size_t>(number) - 1];
}

bool IsDarkColour(Colour c) { return ThemeOf(c) == PageTheme::Dark; }

std::string HighlightStyle(const HighlightColour& colour, Colour text, Colour background) {
    const Colour fill = IsDarkColour(background) ? colour.dark : colour.light;
    std::string style = "background-color:" + fill.ToHtml();
    if (ContrastRatio(fill, text) < ReadableContrast) {
        const Colour black{0, 0, 0};
        const Colour white{255, 255, 255};
        // Whichever of black and white contrasts more with the fill is used, and a tie goes to
        // black.
        style += ";color:" + (ContrastRatio(fill, black) >= ContrastRatio(fill, white) ? black : white).ToHtml();
    }
    return style;
}

}  // namespace quillmere
