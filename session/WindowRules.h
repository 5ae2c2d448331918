// What the main window decides without the toolkit: window sizes, the
// banner, font-size steps, link targets that leave the program, and the
// pixel work of the top bar's images. Its keys: session/Shortcuts.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Preferences.h"

namespace quillmere {

inline constexpr std::string_view ProgramName = "Quillmere";

// "John 3:16" -> "John 3:16 - Quillmere".
std::string WindowTitle(std::string_view fieldText);

// The wide banner from a window width of 950 on.
bool UseWideBanner(int windowWidth);
// The switch thresholds look at the banner's width as shown.
bool ShowsNarrowBanner(int bannerWidth);  // at most 109
bool ShowsWideBanner(int bannerWidth);    // more than 110

struct VideoSize {
    int width;
    int height;
};
// The sizes of "view:" by name, compared byte for byte; nothing for other
// names (and for "FULLSCREEN", which is no size).
std::optional<VideoSize> VideoSizeByName(std::string_view name);
inline constexpr std::string_view FullScreenName = "FULLSCREEN";

// Ctrl + wheel (or Ctrl+plus / Ctrl+minus): the next base font size; -1
// stands for the toolkit's standard size. The limits 1 and 34 are checked
// for equality, so a larger size from the settings file still grows.
int FontSizeStep(int fontsize, bool larger);

// Link targets and selections that open the web browser instead of
// running as a query.
bool OpensInBrowser(std::string_view target);

// Every pixel whose red, green and blue are all 0 takes the colour's red,
// green and blue; alpha is not touched. rgb holds pixelCount RGB triples.
void TintPixels(std::uint8_t* rgb, std::size_t pixelCount, Colour colour);
// Every channel c becomes c - 30, or 0 when c <= 30.
void DarkenPixels(std::uint8_t* rgb, std::size_t pixelCount);

// The window's place from the settings file, brought onto the screen as it
// is now: onto the display it overlaps most (the first when it overlaps
// none, say one no longer attached), no larger than that display's client
// area and wholly inside it. A place that fits is kept as it is.
ScreenArea FitOnScreen(ScreenArea window, const std::vector<ScreenArea>& displays);

// The height of the band behind the top bar, and of the strip cut for it.
inline constexpr int BandHeight = 60;
int StripHeight(int imageHeight);

}  // namespace quillmere
