// The window's images: banners, button icons and the program icon, compiled
// in as PNG, each in a 1x and a 2x size.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "settings/Preferences.h"

namespace quillmere {

// "banner-wide", "banner-narrow", "icon-back", "icon-forward",
// "icon-search", "icon-bookmark", "icon-settings", "icon-help".
wxImage LoadImage(const char* name, int scale = 1);

// An image with every pure black pixel given the colour (alpha untouched).
wxImage TintImage(wxImage image, Colour colour);

// The icon at 1x and 2x, tinted.
wxBitmapBundle IconBundle(const char* name, Colour tint);
wxBitmapBundle BannerBundle(bool wide);

// The program's icon in all its sizes.
wxIconBundle ProgramIcons();

inline constexpr int IconWidth = 22;
inline constexpr int IconHeight = 24;

}  // namespace quillmere
