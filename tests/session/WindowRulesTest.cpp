/*
 * Checks the window helpers as pure functions against case tables, and NavigationHistory as an
 * object whose state builds up across calls. Append adds entries, Back and Forward move a cursor
 * over them and return which entry to show and which to leave, and DropForwardEntries cuts
 * everything after the cursor. Scroll points are saved and read by entry index, up to a size
 * limit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "session/History.h"
#include "session/WindowRules.h"

namespace quillmere {
namespace {

// Sizes exactly at 34 or 1 stay put, while sizes outside that range are not clamped: 40 grows to
// 41 and 0 shrinks to -1. A size of -1 steps the same way 13 does.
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
    // The size and direction are streamed so a failing row shows which case it was.
    for (const auto& c : cases) EXPECT_EQ(FontSizeStep(c.size, c.larger), c.next) << c.size << " " << c.larger;
}

TEST(WindowRules, VideoSizesByExactName) {
    EXPECT_EQ(VideoSizeByName("720p")->width, 1280);
    EXPECT_EQ(VideoSizeByName("720p")->height, 720);
    EXPECT_EQ(VideoSizeByName("480p")->width, 854);
    EXPECT_EQ(VideoSizeByName("VGA")->height, 480);
    EXPECT_EQ(VideoSizeByName("2160p")->width, 3840);
    // Names must match exactly, including case, so "720P" and "vga" find nothing.
    for (const char* other : {"720P", "hd", "", "FULLSCREEN", "vga"}) EXPECT_FALSE(VideoSizeByName(other)) << other;
}

// UseWideBanner turns true exactly at 950 and is false at 949.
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

TEST(WindowRules, TintAndDarkenPixels) {
    // The buffer holds three RGB pixels. Only the pure black one takes the tint colour; (1,0,0)
    // stays as it is.
    std::vector<std::uint8_t> rgb = {0, 0, 0, 1, 0, 0, 255, 255, 255};
    TintPixels(rgb.data(), 3, Colour{10, 20, 30});
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{10, 20, 30, 1, 0, 0, 255, 255, 255}));
    DarkenPixels(rgb.data(), 3);
    // Each channel drops by 30 and stops at zero: 255 becomes 225, and 10, 20 and 30 become 0.
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 225, 225, 225}));
    std::vector<std::uint8_t> black = {0, 0, 0};
    TintPixels(black.data(), 1, Colour{0, 0, 0});
    EXPECT_EQ(black, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(StripHeight(40), 40);
    EXPECT_EQ(StripHeight(1080), 60);
}

// Back and Forward return nothing at either end, and the cursor does not move.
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
    // After one Back, the cursor sits on entry 0, so dropping removes "John 3:16". With the cursor
    // at -1, the call reports that it dropped nothing.
    EXPECT_TRUE(h.DropForwardEntries());
    EXPECT_EQ(h.Entries(), std::vector<std::string>{"about:welcome"});
    h.SetCursor(-1);
    EXPECT_FALSE(h.DropForwardEntries());
}

// Saves go nowhere on an empty history or once there are 200 entries, and reads beyond the table
// give the default point.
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

TEST(WindowRules, SavedWindowPlaceIsBroughtOntoTheScreenAsItIsNow) {
    const ScreenArea laptop{0, 0, 1366, 740};        // the client area, panels left out
    const ScreenArea right{1366, 0, 1920, 1050};     // a second display to its right
    const ScreenArea left{-1280, 0, 1280, 1000};     // one to the left of the first
    struct Case {
        const char* what;
        ScreenArea saved;
        std::vector<ScreenArea> displays;
        ScreenArea expected;
    };
    // "partly off to the right": 1000+800 passes 1366, so x becomes 1366-800 = 566. "that display
    // gone": the height of 800 shrinks to 740, so y becomes 0 and x becomes 1366-1200 = 166.
    // "mostly on the second": 66 px overlap the laptop and 734 overlap the right display, so the
    // window moves wholly to x = 1366.
    const Case cases[] = {
        {"fits: kept", {100, 50, 800, 600}, {laptop}, {100, 50, 800, 600}},
        {"saved on a larger screen: shrunk to the area", {0, 0, 1920, 1080}, {laptop}, {0, 0, 1366, 740}},
        {"partly off to the right: moved in", {1000, 100, 800, 600}, {laptop}, {566, 100, 800, 600}},
        {"above and left of the area: moved in", {-50, -20, 800, 600}, {laptop}, {0, 0, 800, 600}},
        {"on the second display: kept", {1500, 100, 1200, 800}, {laptop, right}, {1500, 100, 1200, 800}},
        {"that display gone: onto the first", {1500, 100, 1200, 800}, {laptop}, {166, 0, 1200, 740}},
        {"mostly on the second: moved wholly onto it", {1300, 10, 800, 600}, {laptop, right}, {1366, 10, 800, 600}},
        {"left of the first display: kept", {-1200, 40, 1000, 700}, {left, laptop}, {-1200, 40, 1000, 700}},
        {"no displays known: kept", {5000, 5000, 800, 600}, {}, {5000, 5000, 800, 600}},
        {"sizes of nothing from the file: at least one pixel", {0, 0, 0, -5}, {laptop}, {0, 0, 1, 1}},
    };
    // The fields are compared one by one, so a failure names the field that differs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenArea got = FitOnScreen(c.saved, c.displays);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

}  // namespace
}  // namespace quillmere
