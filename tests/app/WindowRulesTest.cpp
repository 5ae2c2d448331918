/*
 * Checks the window's small pure rules (font size steps, video sizes by name, banner widths, links
 * for the browser, keys typed into the page, pixel tints and strip height). It also checks
 * NavigationHistory's cursor and its scroll table for each entry, always by fixed inputs and the
 * exact results expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/History.h"
#include "app/WindowRules.h"

namespace quillmere {
namespace {

// The limits hold only on equality: 34 and 1 stay put, yet 40 still grows to 41 and 0 still
// shrinks to -1. A size of -1 steps to 14 or 12.
TEST(WindowRules, FontSizeStepsKeepTheirLimitsByEquality) {
    struct Case {
        int size;
        bool larger;
        int next;
    } cases[] = {
        {-1, true, 14}, {-1, false, 12}, {34, true, 34}, {1, false, 1}, {13, true, 14},
        {13, false, 12}, {40, true, 41},  // a size above the limit from the settings file still grows
        {2, false, 1},   {0, false, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FontSizeStep(c.size, c.larger), c.next) << c.size << " " << c.larger;
}

TEST(WindowRules, VideoSizesByExactName) {
    EXPECT_EQ(VideoSizeByName("720p")->width, 1280);
    EXPECT_EQ(VideoSizeByName("720p")->height, 720);
    EXPECT_EQ(VideoSizeByName("480p")->width, 854);
    EXPECT_EQ(VideoSizeByName("VGA")->height, 480);
    EXPECT_EQ(VideoSizeByName("2160p")->width, 3840);
    // Matching is exact: a different case, an unknown name or an empty string gives no size.
    for (const char* other : {"720P", "hd", "", "FULLSCREEN", "vga"}) EXPECT_FALSE(VideoSizeByName(other)) << other;
}

// 950 itself already picks the wide banner; 949 does not.
TEST(WindowRules, BannerSwitchesAt950) {
    EXPECT_FALSE(UseWideBanner(949));
    EXPECT_TRUE(UseWideBanner(950));
    EXPECT_TRUE(ShowsNarrowBanner(106));
    EXPECT_TRUE(ShowsWideBanner(399));
    EXPECT_FALSE(ShowsNarrowBanner(110));
    EXPECT_FALSE(ShowsWideBanner(110));
}

TEST(WindowRules, BrowserTargetsAndTitle) {
    EXPECT_TRUE(OpensInBrowser("http://example.org"));
    EXPECT_TRUE(OpensInBrowser("https://example.org"));
    for (const char* query : {"John 3", "related:John 3:16", "about:help", "http:", "Https://x", "view:720p"}) {
        EXPECT_FALSE(OpensInBrowser(query)) << query;
    }
    EXPECT_EQ(WindowTitle("John 3:16"), "John 3:16 - Quillmere");
}

TEST(WindowRules, KeysTypedIntoThePage) {
    // The second argument decides for code 1, and the third lets 370 run the query. 'j', '!' and
    // '}' are appended, while space and '~' are not.
    EXPECT_EQ(ClassifyPageKey(1, true, false), PageKey::SelectAllAndCopy);
    EXPECT_EQ(ClassifyPageKey(1, false, false), PageKey::None);
    EXPECT_EQ(ClassifyPageKey(8, false, false), PageKey::Backspace);
    EXPECT_EQ(ClassifyPageKey(13, false, false), PageKey::Run);
    EXPECT_EQ(ClassifyPageKey(370, false, true), PageKey::Run);
    EXPECT_EQ(ClassifyPageKey('j', false, false), PageKey::Append);
    EXPECT_EQ(ClassifyPageKey('!', false, false), PageKey::Append);
    EXPECT_EQ(ClassifyPageKey('}', false, false), PageKey::Append);
    EXPECT_EQ(ClassifyPageKey(' ', false, false), PageKey::None);
    EXPECT_EQ(ClassifyPageKey('~', false, false), PageKey::None);
}

TEST(WindowRules, TintAndDarkenPixels) {
    std::vector<std::uint8_t> rgb = {0, 0, 0, 1, 0, 0, 255, 255, 255};
    // Only the pure black pixel takes the tint; (1,0,0) and white are left as they are.
    TintPixels(rgb.data(), 3, Colour{10, 20, 30});
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{10, 20, 30, 1, 0, 0, 255, 255, 255}));
    // Here every channel falls by 30 and stops at 0: 10,20,30 gives 0,0,0, 1 gives 0 and 255 gives
    // 225.
    DarkenPixels(rgb.data(), 3);
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 225, 225, 225}));
    std::vector<std::uint8_t> black = {0, 0, 0};
    TintPixels(black.data(), 1, Colour{0, 0, 0});
    EXPECT_EQ(black, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(StripHeight(40), 40);
    EXPECT_EQ(StripHeight(1080), 60);
}

// Back and Forward return nothing at either end of the list and leave the cursor there.
// DropForwardEntries removes the entries after the cursor, and it reports false with the cursor at
// -1.
TEST(NavigationHistory, BackForwardAndLinksMoveTheCursorAsABrowser) {
    NavigationHistory h;
    h.Append("about:welcome");
    EXPECT_FALSE(h.Back());
    EXPECT_FALSE(h.Forward());
    h.Append("John 3:16");
    auto back = h.Back();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->show, 0);
    EXPECT_EQ(back->leave, 1);
    EXPECT_FALSE(h.Back());  // at the first entry
    auto forward = h.Forward();
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->show, 1);
    EXPECT_FALSE(h.Forward());  // at the last entry the cursor stays there
    EXPECT_EQ(h.Cursor(), 1);
    h.Back();
    EXPECT_TRUE(h.DropForwardEntries());
    EXPECT_EQ(h.Entries(), std::vector<std::string>{"about:welcome"});
    h.SetCursor(-1);
    EXPECT_FALSE(h.DropForwardEntries());
}

// SaveScroll stores nothing on an empty history or once 200 entries exist. ScrollOf gives a
// default ScrollPoint for any slot never stored, such as 250.
TEST(NavigationHistory, ScrollPositionsOnlyForTheFirst200Entries) {
    NavigationHistory h;
    h.SaveScroll(0, {0, 50});  // an empty history stores nothing
    EXPECT_EQ(h.ScrollOf(0), ScrollPoint{});
    h.Append("a");
    h.SaveScroll(0, {3, 40});
    EXPECT_EQ(h.ScrollOf(0), (ScrollPoint{3, 40}));
    for (int i = 1; i < 200; ++i) h.Append("e");
    h.SaveScroll(0, {9, 9});  // 200 entries: no longer stored
    EXPECT_EQ(h.ScrollOf(0), (ScrollPoint{3, 40}));
    EXPECT_EQ(h.ScrollOf(250), ScrollPoint{});  // beyond the table: the top of the page
}

}  // namespace
}  // namespace quillmere
