/*
 * Tests for the GUI settings core. ResetSettings fills a GuiSettings with built-in defaults, or
 * with colours and a window area from a PlatformDefaults, while keeping the program folder and
 * settings file place. BuildBodyTag derives the HTML body tag from the font colour alone,
 * LoadBackgroundImage records an image path and clears the heading style, and
 * ShownParallelBookNames hands out book names only in parallel mode. Colour converts to upper-case
 * HTML hex and parses hex, rgb() and named colours back. Each test calls ResetSettings first, so
 * BodyTag and HeadingStyle start from their defaults before the other calls change them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "settings/GuiSettings.h"

namespace quillmere {
namespace {

TEST(GuiSettings, DefaultsWithoutAGui) {
    GuiSettings s;
    // These fields are set away from their defaults first, so the test shows that ResetSettings
    // writes them rather than leaving whatever the constructor gave.
    s.formattype = 0;
    s.fontname.clear();
    ResetSettings(s);

    EXPECT_TRUE(s.highlighting);
    EXPECT_TRUE(s.welcometext);
    EXPECT_EQ(s.formattype, 2);
    EXPECT_TRUE(s.extensivesearch);
    EXPECT_EQ(s.parallelbible, "");
    EXPECT_FALSE(s.ParallelMode);
    EXPECT_TRUE(s.ParallelVerses.empty());
    EXPECT_TRUE(s.ParallelBookNames.empty());
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.width, 1280);
    EXPECT_EQ(s.height, 720);
    EXPECT_TRUE(s.brackets);
    EXPECT_TRUE(s.autopaste);
    EXPECT_EQ(s.fontsize, -1);
    EXPECT_EQ(s.fontname, "Georgia");
    EXPECT_EQ(s.bgcolor, (Colour{255, 255, 255}));
    EXPECT_EQ(s.fontcolor, (Colour{0, 0, 0}));
    EXPECT_EQ(s.DefaultTextColour, (Colour{0, 0, 0}));
    // The tag comes from the default font colour black, written as #000000 in both the text and
    // the link attribute.
    EXPECT_EQ(s.BodyTag, "<body text=#000000 link=#000000>");
    EXPECT_EQ(s.HeadingStyle, "style='color:#FF9900;'");
    EXPECT_FALSE(s.HasBackgroundImage);
    EXPECT_EQ(s.htmlbackgroundimage, "");
    EXPECT_EQ(s.KeywordMarkOpen, "<b>");
    EXPECT_EQ(s.KeywordMarkClose, "</b>");
}

TEST(GuiSettings, DefaultsComeFromThePlatform) {
    PlatformDefaults platform;
    platform.windowColour = {0x1E, 0x1E, 0x1E};
    platform.windowTextColour = {0xDD, 0xEE, 0xFF};
    // The negative x shows that the client area's origin is copied as given, with no clamping to
    // zero.
    platform.clientArea = {-1920, 24, 1920, 1056};
    GuiSettings s;
    ResetSettings(s, platform);

    EXPECT_EQ(s.bgcolor, platform.windowColour);
    EXPECT_EQ(s.fontcolor, platform.windowTextColour);
    EXPECT_EQ(s.DefaultTextColour, platform.windowTextColour);
    // Built from windowTextColour {0xDD, 0xEE, 0xFF}, giving #DDEEFF in upper-case hex.
    EXPECT_EQ(s.BodyTag, "<body text=#DDEEFF link=#DDEEFF>");
    EXPECT_EQ(s.x, -1920);
    EXPECT_EQ(s.y, 24);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1056);
}

// The defaults are set after the program's folder and the settings file's
// place are known; they must not forget them. Everything else is reset,
// a loaded parallel Bible included.
TEST(GuiSettings, ResetKeepsThePlacesAndResetsTheRest) {
    GuiSettings s;
    s.ProgramDir = "/home/me/quillmere/";
    s.SettingsFilePath = "/home/me/quillmere/QuillmereGUI.ini";
    s.SettingsBesideProgram = true;
    s.parallelbible = "/x.qmpar";
    s.ParallelVerses.assign(3, "v");
    s.ParallelBookNames.assign(66, "b");
    s.ParallelMode = true;
    s.HasBackgroundImage = true;
    s.htmlbackgroundimage = "/bg.jpg";
    s.HeadingStyle.clear();
    s.KeywordMarkOpen = "<i>";
    ResetSettings(s);

    EXPECT_EQ(s.ProgramDir, "/home/me/quillmere/");
    EXPECT_EQ(s.SettingsFilePath, "/home/me/quillmere/QuillmereGUI.ini");
    EXPECT_TRUE(s.SettingsBesideProgram);
    EXPECT_EQ(s.parallelbible, "");
    EXPECT_TRUE(s.ParallelVerses.empty());
    EXPECT_TRUE(s.ParallelBookNames.empty());
    EXPECT_FALSE(s.ParallelMode);
    EXPECT_FALSE(s.HasBackgroundImage);
    EXPECT_EQ(s.htmlbackgroundimage, "");
    EXPECT_EQ(s.HeadingStyle, OrangeHeadingStyle);
    EXPECT_EQ(s.KeywordMarkOpen, "<b>");
}

TEST(GuiSettings, BodyTagFollowsTheFontColourOnly) {
    GuiSettings s;
    ResetSettings(s);
    s.bgcolor = {0x12, 0x34, 0x56};
    // A background colour change leaves the tag as it was, both before and after BuildBodyTag,
    // because only the font colour feeds it.
    EXPECT_EQ(s.BodyTag, "<body text=#000000 link=#000000>");
    BuildBodyTag(s);
    EXPECT_EQ(s.BodyTag, "<body text=#000000 link=#000000>");

    s.fontcolor = {0xFF, 0x99, 0x00};
    // The tag is not updated when fontcolor changes; it stays stale until BuildBodyTag is called.
    EXPECT_EQ(s.BodyTag, "<body text=#000000 link=#000000>");
    BuildBodyTag(s);
    EXPECT_EQ(s.BodyTag, "<body text=#FF9900 link=#FF9900>");
    // BuildBodyTag touches only BodyTag, so the reset heading style survives it.
    EXPECT_EQ(s.HeadingStyle, OrangeHeadingStyle);
}

TEST(GuiSettings, BackgroundImageClearsTheHeadingStyleWhateverTheFile) {
    GuiSettings s;
    ResetSettings(s);
    // Kept so the test can show that loading an image leaves the body tag alone.
    const std::string bodyTag = s.BodyTag;
    // The core never opens the image: a path that is no JPEG (or no file)
    // is taken all the same, and the GUI then has an empty bitmap.
    LoadBackgroundImage(s, "/no/such/picture.png");
    EXPECT_TRUE(s.HasBackgroundImage);
    EXPECT_EQ(s.htmlbackgroundimage, "/no/such/picture.png");
    EXPECT_EQ(s.HeadingStyle, "");
    EXPECT_EQ(s.BodyTag, bodyTag);
}

TEST(GuiSettings, ParallelBookNamesAreShownOnlyInParallelMode) {
    GuiSettings s;
    ResetSettings(s);
    s.ParallelBookNames.assign(66, "Buch");
    // The names are set but ResetSettings left ParallelMode false, so nothing is shown.
    EXPECT_TRUE(ShownParallelBookNames(s).empty());
    s.ParallelMode = true;
    ASSERT_EQ(ShownParallelBookNames(s).size(), 66u);
    EXPECT_EQ(ShownParallelBookNames(s)[65], "Buch");
}

TEST(Colour, HtmlFormIsUpperCaseHex) {
    // 153 becomes 99 and 0 becomes 00: each channel is always two digits, padded with a zero where
    // needed.
    EXPECT_EQ((Colour{255, 153, 0}).ToHtml(), "#FF9900");
    EXPECT_EQ((Colour{1, 2, 255}).ToHtml(), "#0102FF");
    EXPECT_EQ((Colour{0, 0, 0}).ToHtml(), "#000000");
    EXPECT_EQ((Colour{0xAB, 0xCD, 0xEF}).ToHtml(), "#ABCDEF");
}

TEST(Colour, FromText) {
    struct Case {
        const char* text;
        std::optional<Colour> expected;
    };
    // Accepted forms are #RRGGBB and #RGB in any letter case, where #RGB doubles each digit (#F90
    // gives FF, 99, 00); rgb(r,g,b) with blanks around the numbers and any case; and a set of
    // colour names matched without case. Blanks or a carriage return around the text, a wrong
    // digit count, a missing #, a value over 255, a minus sign, or a missing or extra part all
    // give nullopt.
    const Case cases[] = {
        {"#FF9900", Colour{255, 153, 0}},
        {"#ff9900", Colour{255, 153, 0}},
        {"#aBcDeF", Colour{0xAB, 0xCD, 0xEF}},
        {"#000000", Colour{0, 0, 0}},
        {"#F90", Colour{255, 153, 0}},
        {"#fff", Colour{255, 255, 255}},
        {"rgb(255,153,0)", Colour{255, 153, 0}},
        {"RGB( 1 , 2 , 3 )", Colour{1, 2, 3}},
        {"rgb(0,0,0)", Colour{0, 0, 0}},
        {"black", Colour{0, 0, 0}},
        {"WHITE", Colour{255, 255, 255}},
        {"Red", Colour{255, 0, 0}},
        {"blue", Colour{0, 0, 255}},
        {"yellow", Colour{255, 255, 0}},
        {"orange", Colour{255, 165, 0}},
        {"grey", Colour{128, 128, 128}},
        {"gray", Colour{128, 128, 128}},
        {"Light Grey", Colour{211, 211, 211}},
        // Nothing for anything else.
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FF990", std::nullopt},
        {"#FF99000", std::nullopt},
        {"#GG9900", std::nullopt},
        {"FF9900", std::nullopt},
        {" #FF9900", std::nullopt},
        {"#FF9900 ", std::nullopt},
        {"#FF9900\r", std::nullopt},
        {"rgb(256,0,0)", std::nullopt},
        {"rgb(1,2)", std::nullopt},
        {"rgb(1,2,3,4)", std::nullopt},
        {"rgb(1,,3)", std::nullopt},
        {"rgb(-1,2,3)", std::nullopt},
        {"rgb(1,2,3", std::nullopt},
        {"rgb(1 2 3)", std::nullopt},
        {"nonsense", std::nullopt},
        {"blackish", std::nullopt},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case, since the loop reports every case from the
        // same line.
        EXPECT_EQ(Colour::FromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Colour, HtmlFormConvertsBack) {
    // Values such as 0x7F, 0x80 and 0xFE check that both hex digits of each channel survive ToHtml
    // and FromText.
    const Colour colours[] = {{0, 0, 0}, {255, 255, 255}, {255, 153, 0}, {1, 2, 3}, {0xFE, 0x80, 0x7F}};
    for (const Colour& c : colours) {
        EXPECT_EQ(Colour::FromText(c.ToHtml()), c) << c.ToHtml();
    }
}

}  // namespace
}  // namespace quillmere
