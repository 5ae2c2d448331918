// The colours the program adds to its pages itself, beside the reader's text
// and background: the headings, the typed word's marks, the search terms,
// the translators' supplied words and the chart of where verses stand. Each
// has a variant for a light page and one for a dark page; which one a page
// takes follows from its background (the desktop's window colour, or the
// one the reader chose). Every text colour is readable on its background
// in both variants (a contrast ratio of at least 4.5:1, tests/render).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/Preferences.h"

namespace quillmere {

enum class PageTheme { Light, Dark };

// Dark when black text would be harder to read on the background than
// white text (relative luminance below 0.179).
PageTheme ThemeOf(Colour background);

// The WCAG 2 relative luminance (0 black .. 1 white) and contrast ratio
// (1 .. 21) of two colours.
double RelativeLuminance(Colour colour);
double ContrastRatio(Colour a, Colour b);

// A text colour and the background it stands on.
struct ColourPair {
    Colour text;
    Colour background;
};

// The page's own text and background as the desktop gives them in each
// theme (the standard light and dark window colours); the program's colours
// are made to be read on these.
inline constexpr ColourPair LightPage{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}};
inline constexpr ColourPair DarkPage{{0xFF, 0xFF, 0xFF}, {0x2D, 0x2D, 0x2D}};

enum class ThemeRole {
    Heading,       // the headings the pages write in orange
    TypedWord,     // the word typed into the field, marked in the page
    SearchTerm,    // search terms in the verses: bold in the text colour
    SuppliedWord,  // the translators' supplied words: italics in the text colour
    ChartOldTestament,
    ChartNewTestament,
    ChartText,     // the chart's labels and counts
    FoundText,     // the matches of find in page, marked by their background
};

struct ThemeColour {
    ThemeRole role;
    std::string_view name;
    ColourPair light;
    ColourPair dark;
};

inline constexpr std::array<ThemeColour, 8> ThemeColourTable{{
    {ThemeRole::Heading, "heading", {{0xA6, 0x55, 0x00}, LightPage.background}, {{0xFF, 0x99, 0x00}, DarkPage.background}},
    {ThemeRole::TypedWord, "typed word", {{0xC0, 0x00, 0x00}, LightPage.background},
     {{0xFF, 0x80, 0x80}, DarkPage.background}},
    {ThemeRole::SearchTerm, "search term", LightPage, DarkPage},
    {ThemeRole::SuppliedWord, "supplied word", LightPage, DarkPage},
    {ThemeRole::ChartOldTestament, "chart, Old Testament", {{0x8A, 0x4B, 0x00}, LightPage.background},
     {{0xFF, 0xB3, 0x47}, DarkPage.background}},
    {ThemeRole::ChartNewTestament, "chart, New Testament", {{0x1F, 0x5F, 0xA8}, LightPage.background},
     {{0x8F, 0xC1, 0xFF}, DarkPage.background}},
    {ThemeRole::ChartText, "chart text", LightPage, DarkPage},
    {ThemeRole::FoundText, "found text", {LightPage.text, {0xFF, 0xE4, 0x5C}}, {DarkPage.text, {0x6B, 0x4F, 0x00}}},
}};

// The text and background colours of a role in a theme.
ColourPair ThemeColoursOf(ThemeRole role, PageTheme theme);

// The text colour of a role in a theme.
Colour ThemeColourOf(ThemeRole role, PageTheme theme);

// The style sheet that gives the page's marks their theme colours: the
// orange headings and the typed word's red, which the page text writes as
// fixed colours, take the variant of the page's background.
std::string ThemeStyleSheet(Colour background);

}  // namespace quillmere
