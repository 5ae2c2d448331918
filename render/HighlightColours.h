// The colours a reader highlights verses in, in one table: each with its
// name (as stored and typed), the label the window shows, its key, and its
// background on a light page and on a dark one. The highlight's style keeps
// the verse readable: where the page's text colour stands too close to the
// background (a contrast under 4.5 to 1) the verse takes black or white.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/ThemeColours.h"
#include "settings/Preferences.h"

namespace quillmere {

struct HighlightColour {
    std::string_view name;   // "yellow"
    std::string_view label;  // "Yellow"
    char key;                // its key in the window's highlight menu
    Colour light;            // the background on a light page
    Colour dark;             // the background on a dark page
};

std::span<const HighlightColour> HighlightColours();

// The colour's number (1 .. the table's size) by its name, any case;
// nothing for another name.
std::optional<int> HighlightNumber(std::string_view name);
// The colour of a number from HighlightNumber; nullptr for another.
const HighlightColour* HighlightByNumber(int number);

// Whether a background counts as dark (a page in the dark theme, as
// render/ThemeColours.h tells it).
bool IsDarkColour(Colour c);

// The style attribute value of a highlighted verse on a page with these
// text and background colours: "background-color:#RRGGBB", with a
// readable "color:" added where the text colour is not.
std::string HighlightStyle(const HighlightColour& colour, Colour text, Colour background);

}  // namespace quillmere
