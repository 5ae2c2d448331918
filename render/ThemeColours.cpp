#include "render/ThemeColours.h"

#include <algorithm>

#include "render/PageStyle.h"
#include "render/PageWordMarking.h"

namespace quillmere {

namespace {

// y^(1/5) for 0 < y <= 1, by Newton's method from above (it converges
// monotonically there). The one power the program needs would otherwise
// load the maths library into every process, a verse page's included.
double FifthRoot(double y) {
    double x = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double x4 = x * x * x * x;
        const double next = x - (x4 * x - y) / (5.0 * x4);
        if (next >= x) break;
        x = next;
    }
    return x;
}

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    if (c <= 0.04045) return c / 12.92;
    // ((c + 0.055) / 1.055)^2.4 = x^2 * (x^2)^(1/5)
    const double x = (c + 0.055) / 1.055;
    return x * x * FifthRoot(x * x);
}

// The value of a style attribute as the page text writes it: style='...'.
std::string_view StyleValue(std::string_view attribute) {
    const std::size_t open = attribute.find('\'');
    const std::size_t close = attribute.rfind('\'');
    if (open == std::string_view::npos || close <= open) return {};
    return attribute.substr(open + 1, close - open - 1);
}

}  // namespace

double RelativeLuminance(Colour c) {
    return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

double ContrastRatio(Colour a, Colour b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

PageTheme ThemeOf(Colour background) {
    return RelativeLuminance(background) < 0.179 ? PageTheme::Dark : PageTheme::Light;
}

Colour ThemeColourOf(ThemeRole role, PageTheme theme) { return ThemeColoursOf(role, theme).text; }

ColourPair ThemeColoursOf(ThemeRole role, PageTheme theme) {
    for (const ThemeColour& c : ThemeColourTable) {
        if (c.role == role) return theme == PageTheme::Dark ? c.dark : c.light;
    }
    return theme == PageTheme::Dark ? DarkPage : LightPage;
}

std::string ThemeStyleSheet(Colour background) {
    const PageTheme theme = ThemeOf(background);
    const std::string_view typedWord = StyleValue(PageWordMarkOpen);
    std::string css = "span[style=\"";
    css += StyleValue(OrangeHeadingStyle);
    css += "\"]{color:";
    css += ThemeColourOf(ThemeRole::Heading, theme).ToHtml();
    css += "!important;}span[style=\"";
    css += typedWord;
    css += "\"]{color:";
    css += ThemeColourOf(ThemeRole::TypedWord, theme).ToHtml();
    css += "!important;}";
    return css;
}

}  // namespace quillmere
