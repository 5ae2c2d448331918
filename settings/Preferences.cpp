/*
 * Parses and formats colours, and builds the user's preferences from the platform's values.
 * Colour::FromText tries the '#' hex forms first, then rgb(), then the table of names. The Choose
 * functions keep headingsInTextColour in step with the chosen text colour and background image.
 */
#include "settings/Preferences.h"

#include <array>
#include <cstdio>
#include <utility>

#include "data/AsciiText.h"

namespace quillmere {

namespace {

struct NamedColour {
    std::string_view name;
    Colour colour;
};

// The common colour names, in their usual web values; looked up without
// regard to case and blanks ("Light Grey" is "lightgrey").
constexpr std::array<NamedColour, 30> NamedColours{{
    {"black", {0, 0, 0}},
    {"white", {255, 255, 255}},
    {"red", {255, 0, 0}},
    {"green", {0, 128, 0}},
    {"blue", {0, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"orange", {255, 165, 0}},
    {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},
    {"lightgrey", {211, 211, 211}},
    {"lightgray", {211, 211, 211}},
    {"darkgrey", {169, 169, 169}},
    {"darkgray", {169, 169, 169}},
    {"silver", {192, 192, 192}},
    {"maroon", {128, 0, 0}},
    {"purple", {128, 0, 128}},
    {"fuchsia", {255, 0, 255}},
    {"magenta", {255, 0, 255}},
    {"lime", {0, 255, 0}},
    {"olive", {128, 128, 0}},
    {"navy", {0, 0, 128}},
    {"teal", {0, 128, 128}},
    {"aqua", {0, 255, 255}},
    {"cyan", {0, 255, 255}},
    {"brown", {165, 42, 42}},
    {"pink", {255, 192, 203}},
    {"gold", {255, 215, 0}},
    {"violet", {238, 130, 238}},
    {"beige", {245, 245, 220}},
    {"ivory", {255, 255, 240}},
}};

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RGB".
std::optional<Colour> FromHash(std::string_view hex) {
    // Three digits each stand for a doubled digit: "F90" gives FF, 99, 00, that is {255,153,0}.
    // Six digits are read in pairs, so "FF9900" gives the same colour.
    if (hex.size() != 3 && hex.size() != 6) return std::nullopt;
    std::array<int, 6> d{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        d[i] = HexDigitValue(hex[i]);
        if (d[i] < 0) return std::nullopt;
    }
    auto byte = [](int high, int low) { return static_cast<std::uint8_t>(high * 16 + low); };
    if (hex.size() == 3) return Colour{byte(d[0], d[0]), byte(d[1], d[1]), byte(d[2], d[2])};
    return Colour{byte(d[0], d[1]), byte(d[2], d[3]), byte(d[4], d[5])};
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

// One decimal component 0..255 of "rgb(...)", blanks around it allowed.
std::optional<std::uint8_t> RgbComponent(std::string_view text, std::size_t& pos) {
    SkipBlanks(text, pos);
    int value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        // The check runs at each digit, so "0000255" passes while "256" fails at its third digit.
        if (value > 255) return std::nullopt;
        ++pos;
        ++digits;
    }
    SkipBlanks(text, pos);
    // Blanks alone, as in "rgb( ,1,2)", count as a missing component.
    if (digits == 0) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLowerChar(text[i]) != prefix[i]) return false;
    }
    return true;
}

// "rgb(r, g, b)", any case.
std::optional<Colour> FromRgb(std::string_view text) {
    if (!StartsWithNoCase(text, "rgb(") || !text.ends_with(')')) return std::nullopt;
    // inner drops "rgb(" and ")", so "rgb(1, 2, 3)" gives "1, 2, 3".
    const std::string_view inner = text.substr(4, text.size() - 5);
    std::size_t pos = 0;
    std::array<std::uint8_t, 3> c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (i > 0) {
            if (pos >= inner.size() || inner[pos] != ',') return std::nullopt;
            ++pos;
        }
        const auto part = RgbComponent(inner, pos);
        if (!part) return std::nullopt;
        c[i] = *part;
    }
    // Anything left after the third component, such as a fourth ",4", makes the whole text fail.
    if (pos != inner.size()) return std::nullopt;
    return Colour{c[0], c[1], c[2]};
}

std::optional<Colour> FromName(std::string_view text) {
    std::string key;
    for (char c : text) {
        // Only spaces are dropped and letters lowered, so "Light Grey" gives "lightgrey"; a tab
        // stays in the key and matches no name.
        if (c != ' ') key += AsciiLowerChar(c);
    }
    for (const auto& named : NamedColours) {
        if (named.name == key) return named.colour;
    }
    return std::nullopt;
}

}  // namespace

std::string Colour::ToHtml() const {
    char buf[8];
    // %02X pads each component to two digits, so {0,8,255} gives "#0008FF".
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red, green, blue);
    return buf;
}

std::optional<Colour> Colour::FromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // A text starting with '#' is judged only as hex, so "#red" gives nothing.
    if (text.front() == '#') return FromHash(text.substr(1));
    if (auto rgb = FromRgb(text)) return rgb;
    return FromName(text);
}

Preferences DefaultPreferences(const PlatformDefaults& platform) {
    Preferences p;
    // Only the window area and the two colours come from the platform; every other field keeps its
    // Preferences default.
    p.window = platform.clientArea;
    p.backgroundColour = platform.windowColour;
    p.textColour = platform.windowTextColour;
    return p;
}

void UseBackgroundImage(Preferences& p, std::string_view path) { p.backgroundImage = std::string(path); }

void ChooseNoBackgroundImage(Preferences& p) {
    // Clearing the image also clears headingsInTextColour, whereas UseBackgroundImage leaves that
    // flag as it is.
    p.backgroundImage.clear();
    p.headingsInTextColour = false;
}

void ChooseTextColour(Preferences& p, Colour colour, const PlatformDefaults& platform) {
    p.textColour = colour;
    // Headings follow the text colour only when it differs from the platform's; choosing black on
    // a platform whose window text is black turns this off.
    p.headingsInTextColour = colour != platform.windowTextColour;
}

}  // namespace quillmere
