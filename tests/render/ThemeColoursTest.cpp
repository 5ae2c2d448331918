// The program's own colours: readable on the page in both themes, and the
// right variant chosen for a page's background.
#include "render/ThemeColours.h"

#include <gtest/gtest.h>

#include "render/HighlightColours.h"
#include "render/PageStyle.h"
#include "render/PageWordMarking.h"
#include "render/ViewDocument.h"

namespace quillmere::test {
namespace {

TEST(ThemeColours, EveryTextColourIsReadableOnItsBackgroundInBothThemes) {
    ASSERT_GE(ContrastRatio(LightPage.text, LightPage.background), 4.5);
    ASSERT_GE(ContrastRatio(DarkPage.text, DarkPage.background), 4.5);
    for (const ThemeColour& c : ThemeColourTable) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_GE(ContrastRatio(c.light.text, c.light.background), 4.5) << c.light.text.ToHtml();
        EXPECT_GE(ContrastRatio(c.dark.text, c.dark.background), 4.5) << c.dark.text.ToHtml();
        // Each variant is made for its own theme's page.
        EXPECT_EQ(ThemeOf(c.light.background), PageTheme::Light);
        EXPECT_EQ(ThemeOf(c.dark.background), PageTheme::Dark);
    }
}

// A highlighted verse keeps the page's own text colour in both themes: each
// highlight has a light fill for the light page and a dark one for the dark.
TEST(ThemeColours, HighlightedVersesAreReadableInBothThemesInTheirOwnTextColour) {
    for (const HighlightColour& h : HighlightColours()) {
        SCOPED_TRACE(std::string(h.name));
        EXPECT_GE(ContrastRatio(LightPage.text, h.light), 4.5) << h.light.ToHtml();
        EXPECT_GE(ContrastRatio(DarkPage.text, h.dark), 4.5) << h.dark.ToHtml();
        EXPECT_EQ(ThemeOf(h.light), PageTheme::Light);
        EXPECT_EQ(ThemeOf(h.dark), PageTheme::Dark);
        EXPECT_EQ(HighlightStyle(h, LightPage.text, LightPage.background), "background-color:" + h.light.ToHtml());
        EXPECT_EQ(HighlightStyle(h, DarkPage.text, DarkPage.background), "background-color:" + h.dark.ToHtml());
    }
}

TEST(ThemeColours, ContrastRatioFollowsTheStandardFormula) {
    struct Case {
        Colour a, b;
        double ratio;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0},
        {{255, 255, 255}, {255, 255, 255}, 1.0},
        {{0xFF, 0x99, 0x00}, {255, 255, 255}, 2.14},  // the old orange headings on white
        {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},  // the palest grey that passes
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
        EXPECT_NEAR(ContrastRatio(c.b, c.a), c.ratio, 0.01);
    }
}

TEST(ThemeColours, ThePageBackgroundChoosesTheVariant) {
    struct Case {
        Colour background;
        PageTheme theme;
    } cases[] = {
        {{255, 255, 255}, PageTheme::Light}, {{0xFF, 0xFF, 0xEE}, PageTheme::Light},  // a reader's cream
        {{0x2D, 0x2D, 0x2D}, PageTheme::Dark}, {{0, 0, 0}, PageTheme::Dark},
        {{0x33, 0x66, 0x99}, PageTheme::Dark}, {{0x80, 0x80, 0x80}, PageTheme::Light},
    };
    for (const Case& c : cases) EXPECT_EQ(ThemeOf(c.background), c.theme) << c.background.ToHtml();
}

// The page text keeps writing its fixed marks (pages stay as they were);
// the view's style sheet gives them the colour of the page's theme.
TEST(ThemeColours, TheViewDocumentColoursTheFixedMarksForItsBackground) {
    for (const PageTheme theme : {PageTheme::Light, PageTheme::Dark}) {
        ViewStyle style;
        style.background = theme == PageTheme::Light ? LightPage.background : DarkPage.background;
        const std::string doc = BuildViewDocument("<span style='color:#FF9900;'><h1>x</h1></span>", style);
        const std::string heading = ThemeColourOf(ThemeRole::Heading, theme).ToHtml();
        const std::string typed = ThemeColourOf(ThemeRole::TypedWord, theme).ToHtml();
        EXPECT_NE(doc.find("span[style=\"color:#FF9900;\"]{color:" + heading + "!important;}"), std::string::npos);
        EXPECT_NE(doc.find("span[style=\"color:red;\"]{color:" + typed + "!important;}"), std::string::npos);
        EXPECT_LT(doc.find("span[style="), doc.find("</style>"));
    }
    // The selectors are the marks as the pages write them.
    EXPECT_EQ(OrangeHeadingStyle, "style='color:#FF9900;'");
    EXPECT_EQ(PageWordMarkOpen, "<span style='color:red;'>");
}

}  // namespace
}  // namespace quillmere::test
