// The welcome page and the help page.
#include "render/FixedPages.h"

#include <regex>

#include "RenderFixture.h"

namespace quillmere::test {
namespace {

// Adds nothing to RenderFixture; the tests use the fixture's preferences, page and TakePage.
class FixedPagesTest : public RenderFixture {};

// Builds the expected welcome page. hs is pasted into the heading's span, so an empty hs gives
// "<span >". open and close wrap the closing sentence. With commentary set, a commentary link
// follows the about:notes example. The tab characters are part of the expected text.
std::string WelcomeText(std::string_view hs, std::string_view open, std::string_view close,
                        bool commentary = false) {
    // The raw literals for the examples sit next to each other, so the compiler joins them into
    // one literal before any + runs. Both arms of the ternary are const char*, so it joins the
    // std::string chain like the other pieces.
    return "<br><span " + std::string(hs) + "><h1>Welcome to Quillmere</h1></span><br>" +
           "Version: 20150430<br>Updates come with your package manager (the Debian package) or from the "
           "installer's site (Windows).<br>" +
           "Bible: \t\t\t King James Bible (Pure Cambridge Edition) - " +
           R"(<a href="about:library">Bibles in other languages and commentaries</a><br>)" +
           "Cross-references: \t 240 000 from the Treasury of Scripture Knowledge<br>" +
           R"(Try: <a href="John 3:16">John 3:16</a>, <a href="love joy">love joy</a>, )"
           R"(<a href="related:jn 3:16">related:jn 3:16</a>, <a href="G26">G26</a>, )"
           R"(<a href="where:love joy">where:love joy</a>, <a href="about:notes">about:notes</a>)" +
           (commentary ? R"(, <a href="commentary:John 3:16">commentary:John 3:16</a>)" : "") + "<br><br>" +
           std::string(open) + "Quillmere is not for sale, but is given freely to everyone!" + std::string(close) +
           "<br>";
}

TEST_F(FixedPagesTest, WelcomePage) {
    // One preferences setup and the full page it must give.
    struct Case {
        const char* name;
        bool highlighting;
        bool backgroundImage;
        std::string commentary;
        std::string page;
    };
    // The colour attribute the heading span gets when no background image is set.
    const std::string orange = "style='color:#FF9900;'";
    // The commentary example follows the commentary the preferences name,
    // whatever modules there are (none here).
    const std::vector<Case> cases = {
        {"defaults", true, false, "", WelcomeText(orange, "<b>", "</b>")},
        {"highlighting off", false, false, "", WelcomeText(orange, "", "")},
        // No heading colour over a background image: "<span >" stays.
        {"background image", true, true, "", WelcomeText("", "<b>", "</b>")},
        {"a commentary chosen", true, false, "MHCC", WelcomeText(orange, "<b>", "</b>", true)},
        {"no commentary wanted", true, false, std::string(NoCommentary), WelcomeText(orange, "<b>", "</b>")},
    };
    // The cases run in order on the same fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset is needed because the background-image case changes preferences. Without it,
        // the two commentary cases after it would still have the image and lose the heading colour
        // they expect.
        preferences = DefaultPreferences();
        // An empty commentary and NoCommentary both expect no commentary example; only "MHCC" adds
        // one.
        preferences.commentary = c.commentary;
        // Turning highlighting off removes only the bold around the closing sentence; the heading
        // colour stays.
        preferences.highlighting = c.highlighting;
        if (c.backgroundImage) UseBackgroundImage(preferences, "/pictures/sky.jpg");
        // WelcomePage writes into the fixture's page, and TakePage returns what was written.
        WelcomePage(page);
        EXPECT_EQ(TakePage(), c.page);
    }
}

// No address of the fixed pages is a placeholder: the web addresses are
// the screencast programs' own sites, the rest are queries.
TEST_F(FixedPagesTest, EveryAddressLeadsSomewhere) {
    // Both pages are written into the same page before one TakePage, so one scan covers the
    // welcome page and the help page together.
    WelcomePage(page);
    HelpPage(page);
    const std::string pages = TakePage();
    // Captures each href value; [^"]* stops at the first closing quote.
    const std::regex link(R"re(href="([^"]*)")re");
    int web = 0;
    for (auto it = std::sregex_iterator(pages.begin(), pages.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        SCOPED_TRACE(target);
        // Rejects any target that holds the placeholder host name.
        EXPECT_EQ(target.find("example.org"), std::string::npos);
        // Only https targets are counted. Each must be one of the two screencast constants.
        if (StartsWith(target, "https://")) {
            ++web;
            EXPECT_TRUE(target == WindowsScreencastAddress || target == LinuxScreencastAddress);
        }
    }
    // Exactly two https links across both pages. HelpPageShape checks that both addresses appear.
    EXPECT_EQ(web, 2);
    // The welcome page holds one about:library link (see WelcomeText), so the help page must hold
    // two.
    EXPECT_EQ(CountOf(pages, R"(href="about:library")"), 3);
}

// Every example of the help page links to exactly the query it teaches.
TEST_F(FixedPagesTest, HelpExamplesLinkToTheirQueries) {
    HelpPage(page);
    const std::string help = TakePage();
    std::vector<std::string> targets;
    // Matches only list items whose link is followed straight by <br>. The second link inside the
    // phrase item is not right after <li>, so "'beloved building'" is captured once.
    const std::regex example(R"re(<li><a href="([^"]*)">([^<]*)</a><br>)re");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), example); it != std::sregex_iterator(); ++it)
        targets.push_back((*it)[1]);
    const std::vector<std::string> queries = {
        "believe saved",
        "believe saved -devil",
        "'beloved building'",
        "book:john eternal life",
        "eternal life book:jn chapter:3",
        "scope:ot preach brokenhearted",
        "scope:nt preach brokenhearted",
        "John 3:16",
        "related:jn 3:16",
        "is. 61:1;lk4:18",
        "Luke6-7",
        "Jn 3:15-17",
        "about:welcome",
    };
    // Comparing the vectors checks count and order: an added, dropped or reordered example fails.
    EXPECT_EQ(targets, queries);

    EXPECT_NE(help.find(R"(<li><a href="believe saved">believe saved</a><br>Search for both "believe" and )"
                        R"("saved"</li>)"),
              std::string::npos);
    // The link text shows quotation marks while the href uses apostrophes; the item ends by
    // linking the apostrophe form as well.
    EXPECT_NE(help.find(R"(<li><a href="'beloved building'">"beloved building"</a><br>Search for the exact )"
                        R"(phrase "beloved building". You can also use apostrophes in stead of quotation marks: )"
                        R"(<a href="'beloved building'">'beloved building'</a>.</li>)"),
              std::string::npos);
}

TEST_F(FixedPagesTest, HelpPageShape) {
    // Even with this preference on, the expected headings are bare "<span >" and the checks below
    // find no colour at all.
    preferences.headingsInTextColour = true;
    HelpPage(page);
    const std::string help = TakePage();
    // The pieces must appear in this order, each one after the end of the one before. Text between
    // them is not checked.
    const std::vector<std::string> pieces = {
        "<span ><h1>How to search for keywords</h1></span><br><ul><li>",
        R"(</li></ul><span ><h2>"Scope:" names</h2></span>ot, old testament, law, pentateuch, history, wisdom, )"
        "prophets, majorprophets, major, minorprophets, minor, nt, new testament, gospels, epistles, paul, "
        "paulsepistles, generalepistles, general<br><span ><h1>How to view verses</h1></span><br><ul><li>",
        "</li></ul><span ><h1>How to study the text</h1></span><span ><h2>How to see the original words</h2></span>",
        R"(Examples: <a href="G26">G26</a>, <a href="H430">H430</a>, <a href="G2889 loved">G2889 loved</a>.<br>)",
        R"("Show numbers" follows every word)",
        R"(<span ><h2>How to see where the verses stand</h2></span>)",
        R"(<a href="where:love joy book:john">where:love joy book:john</a>.)",
        R"(<span ><h2>How to keep bookmarks, highlights and notes</h2></span>)",
        R"(<a href="notes:grace">notes:grace</a>, <a href="note:John 3:16">note:John 3:16</a>.)",
        R"(<span ><h2>How to copy verses with their reference</h2></span>)",
        R"(<span ><h2>How to open the page's own menu</h2></span>)",
        R"(<span ><h2>How to read in the dark</h2></span>)",
        "<span ><h1>General usage</h1></span><span ><h2>Using extensive search</h2></span>Extensive "
        "search is enabled by default.",
        R"(disable Extensive search in <a href="about:settings">Settings</a>.<span ><h2>How to copy)",
        "clipoard.<br>To select all text, press [Ctrl]+[a] and all text will be copied to the clipboard.<span >",
        "<span ><h2>How to use a Bible in another language</h2></span>The "
        R"(<a href="about:library">library page</a> lists the Bibles, commentaries and dictionaries installed )",
        R"(<span ><h2>How to read a commentary</h2></span>)",
        R"(<a href="https://obsproject.com/">)",
        R"(<a href="https://www.maartenbaert.be/simplescreenrecorder/">)",
        R"(You can set the window size of Quillmere to a standard video resolution by typing for example )"
        R"(<a href="view:720p">"view:720p"</a> in the search field. Available resolutions: 2160p, 1440p, )"
        "1080p, 720p, 480p, 360p, 240p, VGA and FULLSCREEN.<br>You can also select a background image in "
        R"(<a href="about:settings">Settings</a>. Choose "Cancel" in the Open file dialog in order to remove )"
        "the background image again.",
    };
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        // The search starts where the previous piece ended.
        const std::size_t found = help.find(piece, at);
        // ASSERT stops the test at the first missing piece. Going on would add the piece size to
        // npos.
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    // at equals the size only if the last piece ends the page.
    EXPECT_EQ(at, help.size()) << "without keys the page ends with the background image paragraph";
    // The page has 22 second-level headings.
    EXPECT_EQ(CountOf(help, "<h2>"), 22);
    // The page has 11 links to the settings page.
    EXPECT_EQ(CountOf(help, R"(<a href="about:settings">Settings</a>)"), 11);
    // The page takes its colours from the page style alone (the dark theme
    // recolours what that style gives).
    EXPECT_EQ(help.find("color"), std::string::npos);
    EXPECT_EQ(help.find("style="), std::string::npos);
    // No '#' anywhere also rules out hex colours and fragment links.
    EXPECT_EQ(help.find('#'), std::string::npos);
}

// The keys the page is given: each topic's keys at the end of its section,
// all of them in the list at the end of the page, in their order, as text.
TEST_F(FixedPagesTest, HelpPageTellsTheKeysItIsGiven) {
    // Each key has its keys text, its description and the section it belongs to. "Copy <them> &
    // more" checks escaping: it must appear as "&lt;them&gt; &amp; more".
    const std::vector<HelpKey> keys = {
        {"Alt+Left", "Back to the page before", HelpTopic::General},
        {"Ctrl+plus", "A larger font", HelpTopic::FontSize},
        {"Ctrl+D", "Bookmark them", HelpTopic::Personal},
        {"Ctrl+Shift+C", "Copy <them> & more", HelpTopic::Copy},
        {"Alt+1", "Highlight them", HelpTopic::Personal},
        {"Menu, Shift+F10", "The page's own menu", HelpTopic::PageMenu},
    };
    // Same page as HelpPageShape, now with keys.
    HelpPage(page, keys);
    const std::string help = TakePage();
    // Keys of one topic share a "Keys:" line, in the order given, joined by "; " and ending in
    // ".". Ctrl+D and Alt+1 share a line though other keys come between them. The sections keep
    // the page's own order, so the font-size keys come after the page-menu keys. The final list
    // holds all six keys in the order given.
    const std::vector<std::string> pieces = {
        "<h2>How to keep bookmarks, highlights and notes</h2>",
        "<br>Keys: <b>Ctrl+D</b> Bookmark them; <b>Alt+1</b> Highlight them.<span ",
        "<h2>How to copy verses with their reference</h2>",
        "<br>Keys: <b>Ctrl+Shift+C</b> Copy &lt;them&gt; &amp; more.<span ",
        "<h2>How to open the page's own menu</h2>",
        "<br>Keys: <b>Menu, Shift+F10</b> The page's own menu.<span ",
        "<h2>How to increase/decrease font size</h2>",
        "<br>Keys: <b>Ctrl+plus</b> A larger font.<span ",
        "<h1>Keys</h1></span>",
        R"(<a href="about:help">about:help</a> shows this page again.<br><ul>)"
        "<li><b>Alt+Left</b><br>Back to the page before</li><li><b>Ctrl+plus</b><br>A larger font</li>"
        "<li><b>Ctrl+D</b><br>Bookmark them</li><li><b>Ctrl+Shift+C</b><br>Copy &lt;them&gt; &amp; more</li>"
        "<li><b>Alt+1</b><br>Highlight them</li><li><b>Menu, Shift+F10</b><br>The page's own menu</li></ul>",
    };
    std::size_t at = 0;
    for (const std::string& piece : pieces) {
        const std::size_t found = help.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + piece.size();
    }
    // With keys given, the page ends with the key list rather than the background-image paragraph.
    EXPECT_EQ(at, help.size());
    EXPECT_EQ(CountOf(help, "Alt+Left"), 1) << "a general key stands in the list alone";
}

}  // namespace
}  // namespace quillmere::test
