/*
 * Tests how a Settings record gets its preferences, with or without PlatformDefaults, and how the
 * page's HTML is derived from them. ResetSettings refills the preferences and unloads any parallel
 * Bible, but keeps the file places in s.files. BodyTag takes only the text colour. HeadingStyle is
 * orange or empty depending on which of ChooseTextColour, UseBackgroundImage and
 * ChooseNoBackgroundImage ran last. Colour is checked converting to and from text, and
 * FollowPlatformColours is checked re-syncing the page colours after the desktop's colours change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/PageStyle.h"
#include "settings/Preferences.h"
#include "settings/Settings.h"

namespace quillmere {
namespace {

TEST(Preferences, DefaultsWithoutAGui) {
    Settings s;
    // Non-default values are set first, so the checks below show that ResetSettings overwrites
    // them rather than leaving them as they were.
    s.preferences.verseStyle = VerseStyle::ReferenceFirst;
    s.preferences.fontName.clear();
    ResetSettings(s);

    const Preferences& p = s.preferences;
    EXPECT_TRUE(p.highlighting);
    EXPECT_TRUE(p.welcomeText);
    EXPECT_EQ(p.verseStyle, VerseStyle::NumberedQuotation);
    EXPECT_TRUE(p.extensiveSearch);
    EXPECT_EQ(p.parallelBible, "");
    EXPECT_FALSE(s.parallelBible.IsLoaded());
    EXPECT_TRUE(s.parallelBible.Verses().empty());
    EXPECT_TRUE(s.parallelBible.BookNames().empty());
    EXPECT_EQ(p.window.x, 0);
    EXPECT_EQ(p.window.y, 0);
    EXPECT_EQ(p.window.width, 1280);
    EXPECT_EQ(p.window.height, 720);
    EXPECT_TRUE(p.brackets);
    EXPECT_TRUE(p.autoPaste);
    // The expected numbers here are the defaults used when no PlatformDefaults are passed.
    EXPECT_EQ(p.fontSize, -1);
    EXPECT_EQ(p.fontName, "Georgia");
    EXPECT_EQ(p.backgroundColour, (Colour{255, 255, 255}));
    EXPECT_EQ(p.textColour, (Colour{0, 0, 0}));
    // The platform colours stored in the record are also filled in with no platform given. Later
    // colour choices are compared against them.
    EXPECT_EQ(s.platform.windowTextColour, (Colour{0, 0, 0}));
    // The text colour goes into both attributes; black gives #000000 twice.
    EXPECT_EQ(BodyTag(p), "<body text=#000000 link=#000000>");
    EXPECT_EQ(HeadingStyle(p), "style='color:#FF9900;'");
    EXPECT_FALSE(p.HasBackgroundImage());
    EXPECT_EQ(p.backgroundImage, "");
    EXPECT_FALSE(p.headingsInTextColour);
    ASSERT_TRUE(KeywordMarksFor(p));
    EXPECT_EQ(KeywordMarksFor(p)->open, "<b>");
    EXPECT_EQ(KeywordMarksFor(p)->close, "</b>");
}

TEST(Preferences, DefaultsComeFromThePlatform) {
    PlatformDefaults platform;
    platform.windowColour = {0x1E, 0x1E, 0x1E};
    platform.windowTextColour = {0xDD, 0xEE, 0xFF};
    // The window takes the client area's position and size unchanged; the negative x is kept, not
    // clamped to zero.
    platform.clientArea = {-1920, 24, 1920, 1056};
    Settings s;
    ResetSettings(s, platform);

    const Preferences& p = s.preferences;
    EXPECT_EQ(p.backgroundColour, platform.windowColour);
    EXPECT_EQ(p.textColour, platform.windowTextColour);
    EXPECT_EQ(s.platform.windowTextColour, platform.windowTextColour);
    EXPECT_EQ(BodyTag(p), "<body text=#DDEEFF link=#DDEEFF>");
    EXPECT_EQ(p.window.x, -1920);
    EXPECT_EQ(p.window.y, 24);
    EXPECT_EQ(p.window.width, 1920);
    EXPECT_EQ(p.window.height, 1056);
}

// The defaults are set after the program's folder and the settings file's
// place are known; they must not forget them. Everything else is reset,
// a loaded parallel Bible included.
TEST(Preferences, ResetKeepsThePlacesAndResetsTheRest) {
    Settings s;
    s.files.programDir = "/home/me/quillmere/";
    s.files.settingsFile = "/home/me/quillmere/QuillmereGUI.ini";
    s.files.settingsBesideProgram = true;
    s.preferences.parallelBible = "/x.qmpar";
    // A Bible with 3 verses and 66 book names is loaded, so the reset has a loaded Bible to drop.
    s.parallelBible = ParallelBible("/x.qmpar", std::vector<std::string>(3, "v"), std::vector<std::string>(66, "b"));
    s.preferences.backgroundImage = "/bg.jpg";
    s.preferences.headingsInTextColour = true;
    ResetSettings(s);

    EXPECT_EQ(s.files.programDir, "/home/me/quillmere/");
    EXPECT_EQ(s.files.settingsFile, "/home/me/quillmere/QuillmereGUI.ini");
    EXPECT_TRUE(s.files.settingsBesideProgram);
    EXPECT_EQ(s.preferences.parallelBible, "");
    EXPECT_TRUE(s.parallelBible.Verses().empty());
    EXPECT_TRUE(s.parallelBible.BookNames().empty());
    EXPECT_FALSE(s.parallelBible.IsLoaded());
    EXPECT_EQ(s.parallelBible.Path(), "");
    EXPECT_FALSE(s.preferences.HasBackgroundImage());
    EXPECT_EQ(s.preferences.backgroundImage, "");
    EXPECT_FALSE(s.preferences.headingsInTextColour);
    EXPECT_EQ(HeadingStyle(s.preferences), OrangeHeadingStyle);
}

// Changing the background leaves the tag alone; only textColour appears in it.
TEST(Preferences, BodyTagFollowsTheTextColourOnly) {
    Preferences p = DefaultPreferences();
    p.backgroundColour = {0x12, 0x34, 0x56};
    EXPECT_EQ(BodyTag(p), "<body text=#000000 link=#000000>");

    // Setting the field directly bypasses ChooseTextColour, so headingsInTextColour stays false
    // and the orange remains.
    p.textColour = {0xFF, 0x99, 0x00};
    EXPECT_EQ(BodyTag(p), "<body text=#FF9900 link=#FF9900>");
    // A colour set directly is no choice of the user's: the headings stay.
    EXPECT_EQ(HeadingStyle(p), OrangeHeadingStyle);
}

// The tag is captured first to show that an image only changes the headings, not the body tag.
TEST(Preferences, BackgroundImageMakesTheHeadingsPlainWhateverTheFile) {
    Preferences p = DefaultPreferences();
    const std::string bodyTag = BodyTag(p);
    // The core never opens the image: a path that is no JPEG (or no file)
    // is taken all the same, and the GUI then has an empty bitmap.
    UseBackgroundImage(p, "/no/such/picture.png");
    EXPECT_TRUE(p.HasBackgroundImage());
    EXPECT_EQ(p.backgroundImage, "/no/such/picture.png");
    EXPECT_EQ(HeadingStyle(p), "");
    EXPECT_EQ(BodyTag(p), bodyTag);
}

// The settings dialog's steps, one after another, and the headings after
// each: the colour it is closed with decides, a background image in use
// keeps them plain, choosing no image puts the orange back even beside a
// colour of the user's own.
TEST(Preferences, TheHeadingsFollowTheDialogsChoices) {
    // The fields are window colour, window text colour and client area, in that order: a white
    // window with black text and an empty area.
    const PlatformDefaults platform{{255, 255, 255}, {0, 0, 0}, {}};
    const Colour own{0x33, 0x66, 0x99};
    const std::string orange(OrangeHeadingStyle);
    Preferences p = DefaultPreferences(platform);
    // All steps act on one Preferences in turn, so each expected heading depends on the steps
    // before it.
    const struct {
        const char* step;
        std::function<void(Preferences&)> apply;
        std::string heading;
    } steps[] = {
        {"OK with the platform's colour", [&](Preferences& q) { ChooseTextColour(q, platform.windowTextColour, platform); }, orange},
        {"OK with a colour of one's own", [&](Preferences& q) { ChooseTextColour(q, own, platform); }, ""},
        {"no image chosen", [](Preferences& q) { ChooseNoBackgroundImage(q); }, orange},
        {"OK with the colour kept", [&](Preferences& q) { ChooseTextColour(q, own, platform); }, ""},
        {"back to the platform's colour", [&](Preferences& q) { ChooseTextColour(q, platform.windowTextColour, platform); }, orange},
        {"an image chosen", [](Preferences& q) { UseBackgroundImage(q, "/sky.jpg"); }, ""},
        {"OK with the platform's colour beside the image", [&](Preferences& q) { ChooseTextColour(q, platform.windowTextColour, platform); }, ""},
        {"no image chosen again", [](Preferences& q) { ChooseNoBackgroundImage(q); }, orange},
    };
    // Trace: platform colour gives orange; own colour gives empty; no image brings orange back
    // even with the own colour; own again gives empty; platform colour gives orange; an image
    // gives empty; the platform colour beside the image stays empty; no image gives orange.
    for (const auto& step : steps) {
        step.apply(p);
        EXPECT_EQ(HeadingStyle(p), step.heading) << step.step;
    }
    // The seventh step left the platform colour, and ChooseNoBackgroundImage did not change it;
    // the eighth step also cleared the image.
    EXPECT_EQ(p.textColour, platform.windowTextColour);
    EXPECT_FALSE(p.HasBackgroundImage());
}

// Each channel becomes two upper-case hex digits, so 1 becomes 01 and 0xAB becomes AB.
TEST(Colour, HtmlFormIsUpperCaseHex) {
    EXPECT_EQ((Colour{255, 153, 0}).ToHtml(), "#FF9900");
    EXPECT_EQ((Colour{1, 2, 255}).ToHtml(), "#0102FF");
    EXPECT_EQ((Colour{0, 0, 0}).ToHtml(), "#000000");
    EXPECT_EQ((Colour{0xAB, 0xCD, 0xEF}).ToHtml(), "#ABCDEF");
}

// Accepted forms are #RRGGBB, three-digit #RGB with each digit doubled (#F90 is FF,99,00), rgb()
// with optional spaces around 0-255 values, and a few colour names in any letter case.
TEST(Colour, FromText) {
    struct Case {
        const char* text;
        std::optional<Colour> expected;
    };
    // The rejected rows show the parse is strict: no surrounding whitespace or CR, exactly 3 or 6
    // hex digits after '#', three non-negative values no greater than 255, and whole names only.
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
    // The text is printed in quotes so that failures on empty or space-padded inputs can be read.
    for (const Case& c : cases) {
        EXPECT_EQ(Colour::FromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Colour, HtmlFormConvertsBack) {
    // 0xFE, 0x80 and 0x7F check that high and low hex digits survive the round trip in each
    // channel.
    const Colour colours[] = {{0, 0, 0}, {255, 255, 255}, {255, 153, 0}, {1, 2, 3}, {0xFE, 0x80, 0x7F}};
    for (const Colour& c : colours) {
        EXPECT_EQ(Colour::FromText(c.ToHtml()), c) << c.ToHtml();
    }
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// The desktop switches between light and dark while the program runs: the
// colours that followed it follow again, the reader's own stay.
TEST(FollowPlatformColours, ColoursThatFollowedTheDesktopFollowItAgain) {
    const Colour white{255, 255, 255}, black{0, 0, 0}, dark{0x2D, 0x2D, 0x2D}, cream{0xFF, 0xFF, 0xEE},
        blue{0x33, 0x66, 0x99};
    struct Case {
        const char* what;
        Colour background, text;        // the page's before the switch
        Colour newBackground, newText;  // after it
        bool changed;
    } cases[] = {
        {"both followed", white, black, dark, white, true},
        {"the reader's background stays", cream, black, cream, white, true},
        {"the reader's text colour stays", white, blue, dark, blue, true},
        {"both the reader's", cream, blue, cream, blue, false},
    };
    // A fresh record for each case, reset to a white window with black text; the page colours are
    // then set by hand.
    for (const Case& c : cases) {
        Settings s;
        ResetSettings(s, PlatformDefaults{white, black, {}});
        s.preferences.backgroundColour = c.background;
        s.preferences.textColour = c.text;
        // A page colour equal to the old platform colour is replaced by the new one; one that
        // differs is kept. The result is true only if a page colour changed, so the case with both
        // colours the reader's own returns false.
        EXPECT_EQ(FollowPlatformColours(s, dark, white), c.changed) << c.what;
        EXPECT_EQ(s.preferences.backgroundColour, c.newBackground) << c.what;
        EXPECT_EQ(s.preferences.textColour, c.newText) << c.what;
        // The stored platform colours are updated even when no page colour changed. This is why
        // calling again with the same colours returns false.
        EXPECT_EQ(s.platform.windowColour, dark) << c.what;
        EXPECT_EQ(s.platform.windowTextColour, white) << c.what;
        // The same desktop again changes nothing.
        EXPECT_FALSE(FollowPlatformColours(s, dark, white)) << c.what;
    }
}

}  // namespace
}  // namespace quillmere
