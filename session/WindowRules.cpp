/*
 * Makes the window decisions that need only plain numbers and strings: the title, banner
 * switching, named video sizes, font-size steps and links that open the web browser. It also
 * recolours and darkens image pixels and keeps a saved window place on a display. No state is
 * shared; each function works from its arguments alone.
 */
#include "session/WindowRules.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillmere {

std::string WindowTitle(std::string_view fieldText) {
    std::string title(fieldText);
    title += " - ";
    title += ProgramName;
    return title;
}

bool UseWideBanner(int windowWidth) { return windowWidth > 949; }
// A banner exactly 110 wide gives false from both tests, so neither switch fires at that width.
bool ShowsNarrowBanner(int bannerWidth) { return bannerWidth <= 109; }
bool ShowsWideBanner(int bannerWidth) { return bannerWidth > 110; }

std::optional<VideoSize> VideoSizeByName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, VideoSize>, 8> sizes = {{
        {"2160p", {3840, 2160}},
        {"1440p", {2560, 1440}},
        {"1080p", {1920, 1080}},
        {"720p", {1280, 720}},
        {"480p", {854, 480}},
        {"360p", {640, 360}},
        {"240p", {426, 240}},
        {"VGA", {640, 480}},
    }};
    for (const auto& [n, size] : sizes) {
        if (n == name) return size;
    }
    return std::nullopt;
}

// From the standard size (-1), one step goes to 14 or 12. A size of 34 stays 34 and a size of 1
// stays 1, while 35 grows to 36.
int FontSizeStep(int fontsize, bool larger) {
    if (larger) {
        if (fontsize == -1) return 14;
        if (fontsize == 34) return 34;
        return fontsize + 1;
    }
    if (fontsize == 1) return 1;
    if (fontsize == -1) return 12;
    return fontsize - 1;
}

bool OpensInBrowser(std::string_view target) {
    return target.starts_with("http://") || target.starts_with("https://");
}

// A black colour would change nothing, so it returns at once; only pure black pixels are replaced.
void TintPixels(std::uint8_t* rgb, std::size_t pixelCount, Colour colour) {
    if (colour == Colour{0, 0, 0}) return;
    for (std::size_t i = 0; i < pixelCount; ++i, rgb += 3) {
        if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
            rgb[0] = colour.red;
            rgb[1] = colour.green;
            rgb[2] = colour.blue;
        }
    }
}

// Works on all pixelCount * 3 bytes, so each of the three channels is darkened.
void DarkenPixels(std::uint8_t* rgb, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount * 3; ++i) {
        rgb[i] = rgb[i] <= 30 ? 0 : static_cast<std::uint8_t>(rgb[i] - 30);
    }
}

int StripHeight(int imageHeight) { return imageHeight < BandHeight ? imageHeight : BandHeight; }

namespace {

// Edges are summed in long long so x + width cannot overflow int; rectangles that only touch or do
// not meet give 0.
long long Overlap(const ScreenArea& a, const ScreenArea& b) {
    const long long w = std::min<long long>(1LL * a.x + a.width, 1LL * b.x + b.width) - std::max(a.x, b.x);
    const long long h = std::min<long long>(1LL * a.y + a.height, 1LL * b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

// Displays of zero or negative size are skipped. With no overlap, best stays the first display,
// and if that one has no size the window is returned unchanged.
ScreenArea FitOnScreen(ScreenArea window, const std::vector<ScreenArea>& displays) {
    if (displays.empty()) return window;
    const ScreenArea* best = &displays.front();
    long long most = 0;
    for (const ScreenArea& d : displays) {
        if (d.width <= 0 || d.height <= 0) continue;
        const long long overlap = Overlap(window, d);
        if (overlap > most) {
            most = overlap;
            best = &d;
        }
    }
    const ScreenArea& area = *best;
    if (area.width <= 0 || area.height <= 0) return window;
    window.width = std::clamp(window.width, 1, area.width);
    window.height = std::clamp(window.height, 1, area.height);
    // Width is clamped first, so the upper bound is never below area.x: with area x 0 and width
    // 1920, a window at x 1800 that is 400 wide moves to 1520.
    window.x = std::clamp(window.x, area.x, area.x + area.width - window.width);
    window.y = std::clamp(window.y, area.y, area.y + area.height - window.height);
    return window;
}

}  // namespace quillmere
