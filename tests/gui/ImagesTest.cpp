// The window's compiled-in pictures: their sizes, the icons as black shapes
// on transparency, and the 2x pictures a high-density screen gets.
#include <gtest/gtest.h>

#include <string>

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "app/EmbeddedFiles.h"
#include "app/Images.h"

namespace quillmere::guitest {
namespace {

struct Picture {
    const char* name;
    wxSize size;
    bool icon;
};

const Picture Pictures[] = {
    {"banner-wide", {399, 25}, false},    {"banner-narrow", {106, 25}, false}, {"icon-back", {22, 24}, true},
    {"icon-forward", {22, 24}, true},     {"icon-search", {22, 24}, true},     {"icon-settings", {22, 24}, true},
    {"icon-help", {22, 24}, true},
};

TEST(WindowImages, EveryPictureIsCompiledInAt1xAnd2x) {
    for (const Picture& p : Pictures) {
        SCOPED_TRACE(p.name);
        // Decoded from the program's own bytes, not the blank stand-in.
        EXPECT_FALSE(EmbeddedFileBytes(std::string(p.name) + ".png").empty());
        EXPECT_FALSE(EmbeddedFileBytes(std::string(p.name) + "@2x.png").empty());
        const wxImage one = LoadImage(p.name, 1);
        const wxImage two = LoadImage(p.name, 2);
        ASSERT_TRUE(one.IsOk() && two.IsOk());
        EXPECT_EQ(one.GetSize(), p.size);
        EXPECT_EQ(two.GetSize(), p.size * 2);
        ASSERT_TRUE(one.HasAlpha());
        if (!p.icon) continue;
        // An icon is a black shape on transparency, so any colour can tint it.
        int shape = 0;
        for (int y = 0; y < one.GetHeight(); ++y) {
            for (int x = 0; x < one.GetWidth(); ++x) {
                if (one.GetAlpha(x, y) == 0) continue;
                ++shape;
                EXPECT_EQ(one.GetRed(x, y) + one.GetGreen(x, y) + one.GetBlue(x, y), 0) << x << "," << y;
            }
        }
        EXPECT_GT(shape, 40);
    }
}

TEST(WindowImages, IconsAreTintedAndSharpAtDoubleDensity) {
    const Colour tint{200, 30, 40};
    const wxBitmapBundle bundle = IconBundle("icon-search", tint);
    const wxBitmap doubled = bundle.GetBitmap(wxSize(44, 48));
    ASSERT_TRUE(doubled.IsOk());
    const wxImage shown = doubled.ConvertToImage();
    const wxImage drawn = LoadImage("icon-search", 2);
    ASSERT_EQ(shown.GetSize(), drawn.GetSize());
    // The 2x drawing itself, tinted, not the 1x one scaled up.
    int differing = 0;
    for (int y = 0; y < drawn.GetHeight(); ++y) {
        for (int x = 0; x < drawn.GetWidth(); ++x) {
            if (shown.GetAlpha(x, y) != drawn.GetAlpha(x, y)) ++differing;
            if (drawn.GetAlpha(x, y) == 255) {
                EXPECT_EQ(shown.GetRed(x, y), tint.red);
                EXPECT_EQ(shown.GetGreen(x, y), tint.green);
                EXPECT_EQ(shown.GetBlue(x, y), tint.blue);
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(bundle.GetBitmap(wxSize(22, 24)).GetSize(), wxSize(22, 24));
}

TEST(WindowImages, ProgramIconHasTheWindowSize) {
    const wxIconBundle icons = ProgramIcons();
    const wxIcon icon = icons.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetSize(), wxSize(32, 32));
    EXPECT_GE(icons.GetIconCount(), 4u);
}

}  // namespace
}  // namespace quillmere::guitest
