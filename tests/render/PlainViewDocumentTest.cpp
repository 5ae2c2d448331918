#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "render/PageStyle.h"
#include "render/PageWordMarking.h"
#include "render/PlainViewDocument.h"
#include "render/ThemeColours.h"

namespace quillmere {
namespace {

constexpr std::string_view Body = "<body text=#000000 link=#000000>";
constexpr std::string_view Single = "<body text=#000000 link=#000000><table cellpadding=15><tr><td>";
constexpr Colour White{255, 255, 255};
constexpr Colour Dark{0x2D, 0x2D, 0x2D};

// Search results: one line per verse, each with its links.
std::string Lines(int n) {
    std::string page(Single);
    for (int i = 0; i < n; ++i) {
        page += "\"Verse <b>text</b> of some length to fill a line.\" (<a href=\"John 3\">John</a> <a "
                "href=\"related:John 3:" + std::to_string(i) + "\">3:" + std::to_string(i) + "</a>)<br>";
    }
    return page;
}

// A chapter: its verses run on in one paragraph, only their numbers links.
std::string Chapter(int verses) {
    std::string page(Single);
    page += "\"";
    for (int i = 1; i <= verses; ++i) {
        page += "<a href=\"related:Psalms 119:" + std::to_string(i) + "\">" + std::to_string(i) +
                "</a> Blessed [<i>are</i>] the undefiled in the way, who walk in the law of the LORD. ";
    }
    page += "\"<br><br>";
    return page;
}

std::size_t Count(const std::string& text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::string Joined(const PlainViewDocument& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.pieces.size(); ++i) out += doc.text.substr(doc.pieces[i].from, doc.pieces[i].length);
    return out;
}

TEST(PlainViewDocument, HeadingsAndTheTypedWordTakeTheThemesColoursAndTheMarkersGo) {
    const std::string page = std::string(Single) + "<span " + std::string(OrangeHeadingStyle) + "><h1>John 3</h1></span>" +
                             std::string(PageWordMarkOpen) + "world</span><marking> and " +
                             std::string(PageWordMarkOpen) + "world</span><marking>" +
                             "<div class=\"qm-where-link\"><a href=\"where:world\">Where</a></div>";
    struct Case {
        Colour background;
        PageTheme theme;
    };
    for (const Case c : {Case{White, PageTheme::Light}, Case{Dark, PageTheme::Dark}}) {
        SCOPED_TRACE(c.background.ToHtml());
        PlainViewDocument doc;
        BuildPlainViewDocument(doc, page, c.background, 12);
        const std::string heading = "<font size=7 color=\"" + ThemeColourOf(ThemeRole::Heading, c.theme).ToHtml() + "\"><b>John 3</b>";
        const std::string typed = "<span style='color:" + ThemeColourOf(ThemeRole::TypedWord, c.theme).ToHtml() + ";'>world";
        EXPECT_NE(doc.text.find(heading), std::string::npos) << doc.text;
        EXPECT_EQ(Count(doc.text, typed), 2u) << doc.text;
        EXPECT_EQ(doc.text.find("<marking>"), std::string::npos);
        // A division is a block of its own in the HTML window once aligned.
        EXPECT_NE(doc.text.find("<div align=\"left\" class=\"qm-where-link\">"), std::string::npos);
        EXPECT_EQ(doc.text.find(PageWordMarkOpen), std::string::npos);
    }
}

// The note's pencil before a verse is drawn in a symbol font the system
// has (the HTML window finds no letter in another font), each time it
// stands, also at the end of the page.
TEST(PlainViewDocument, TheNotePencilIsWrittenInASymbolFont) {
    const std::string pencil = "<a href=\"note:John 3:16\" title=\"Note\" style=\"text-decoration:none\">\u270E</a> ";
    const std::string page = std::string(Single) + pencil + "For God so loved " + pencil + "<br>\u270E";
    PlainViewDocument doc;
    BuildPlainViewDocument(doc, page, White, 12);
    const std::string inFont = "<font face=\"Segoe UI Symbol,DejaVu Sans,Symbola\">\u270E</font>";
    EXPECT_EQ(Count(doc.text, inFont), 3u) << doc.text;
    EXPECT_EQ(Count(doc.text, "\u270E"), 3u) << doc.text;
    EXPECT_NE(doc.text.find("For God so loved"), std::string::npos);
}

// Headings as the pages write them, with the heading span around them, in
// them or closing inside them: the window's font of the heading's size in
// the heading colour, between empty rows of the web view's margins, and no
// span left open or closed after it.
TEST(PlainViewDocument, HeadingsTakeTheWebViewsSizesColoursAndMarginsInMarkupTheWindowKnows) {
    const std::string orange = "<span " + std::string(OrangeHeadingStyle) + ">";
    const std::string light = ThemeColourOf(ThemeRole::Heading, PageTheme::Light).ToHtml();
    const std::string dark = ThemeColourOf(ThemeRole::Heading, PageTheme::Dark).ToHtml();
    struct Case {
        std::string page;
        Colour background;
        std::string font;     // the heading's font tag and text
        int top, bottom;      // margins in pixels at 12 points
    };
    const Case cases[] = {
        {orange + "<h1>John 3</h1></span>Chapters", White, "<font size=7 color=\"" + light + "\"><b>John 3</b></font>", 10, 10},
        {orange + "<h1>John 3</h1></span>Chapters", Dark, "<font size=7 color=\"" + dark + "\"><b>John 3</b></font>", 10, 10},
        {"<h1>" + orange + "Books of the Bible</span></h1>Chapters", White,
         "<font size=7 color=\"" + light + "\"><b>Books of the Bible</b></font>", 10, 10},
        {orange + "<h2>Old Testament</span></h2>Chapters", White, "<font size=5 color=\"" + light + "\"><b>Old Testament</b></font>", 10, 6},
        {"<span ><h1>Plain</h1></span>Chapters", White, "<font size=7><b>Plain</b></font>", 10, 10},
        {"<h3>KJV &amp; more</h3>Chapters", White, "<font size=4><b>KJV &amp; more</b></font>", 19, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string out = PlainHeadings(c.page, c.background, 12);
        const std::string expected = "<table cellspacing=0 cellpadding=0 width=\"100%\"><tr><td height=" + std::to_string(c.top) +
                                     "></td></tr><tr><td>" + c.font + "</td></tr><tr><td height=" + std::to_string(c.bottom) +
                                     "></td></tr></table>Chapters";
        EXPECT_EQ(out, expected);
    }
    // The margins follow the text's size; text without headings stays as it is.
    EXPECT_NE(PlainHeadings("<h1>A</h1>", White, 24).find("<td height=20>"), std::string::npos);
    for (const std::string page : {"<hr>words <b>bold</b>", "<h1>never closed", "<html><head>"}) {
        EXPECT_EQ(PlainHeadings(page, White, 12), page);
    }
    // The window's seven sizes: the text's at 3, the headings' above it.
    const std::array<int, 7> sizes = PlainFontSizes(20);
    EXPECT_EQ(sizes[2], 20);
    EXPECT_EQ(sizes[1], 17);  // small
    EXPECT_EQ(sizes[3], 23);  // h3
    EXPECT_EQ(sizes[4], 25);  // h2
    EXPECT_EQ(sizes[6], 32);  // h1
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
}

TEST(PlainViewDocument, TheSingleLayoutComesWithoutItsTableAndOtherPagesAsTheyAre) {
    PlainViewDocument doc;
    BuildPlainViewDocument(doc, std::string(Single) + "In the beginning<br>", White, 12);
    EXPECT_TRUE(doc.single);
    EXPECT_EQ(doc.text, std::string(Body) + "In the beginning<br>");
    EXPECT_EQ(doc.openingLength, Body.size());
    ASSERT_EQ(doc.pieces.size(), 1u);

    // The parallel layout (a table of rows) and any other shape stay whole.
    const std::string parallel = std::string(Body) + "<table cellpadding=15><tr><td valign=\"top\">a</td><td valign=\"top\">b</td></tr></table>";
    for (const std::string& page : {parallel, std::string("plain text"), std::string()}) {
        SCOPED_TRACE(page);
        BuildPlainViewDocument(doc, page, White, 12);
        EXPECT_FALSE(doc.single);
        EXPECT_EQ(doc.text, page);
        ASSERT_EQ(doc.pieces.size(), 1u);
        EXPECT_EQ(doc.pieces[0].length, page.size());
    }
}

// A long page comes in pieces of about the size asked, which together are
// the page; each is cut where no element is open.
TEST(PlainViewDocument, LongPagesAreCutBetweenVersesIntoPiecesThatMakeThePage) {
    struct Case {
        const char* name;
        std::string page;
        bool continues;  // later pieces go on in the paragraph before them
    };
    const Case cases[] = {{"search results", Lines(2000), false}, {"one long chapter", Chapter(1200), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainViewDocument doc;
        BuildPlainViewDocument(doc, c.page, White, 12);
        ASSERT_GT(doc.pieces.size(), 3u);
        EXPECT_EQ(Joined(doc), doc.text);
        EXPECT_EQ(PieceText(doc, 0), doc.text.substr(0, doc.pieces[0].length));
        EXPECT_EQ(PieceText(doc, 1), std::string(Body) + doc.text.substr(doc.pieces[1].from, doc.pieces[1].length));
        EXPECT_EQ(doc.pieces[0].from, 0u);
        for (std::size_t i = 1; i < doc.pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string_view piece = std::string_view(doc.text).substr(doc.pieces[i].from, doc.pieces[i].length);
            EXPECT_TRUE(piece.starts_with("\"Verse") || piece.starts_with("<a href=\"related:")) << piece.substr(0, 40);
            EXPECT_EQ(PieceContinuesParagraph(doc, i), c.continues);
            if (i + 1 < doc.pieces.size()) {
                EXPECT_GE(doc.pieces[i].length, PlainPieceBytes);
                EXPECT_LT(doc.pieces[i].length, 3 * PlainPieceBytes);
            }
        }
        EXPECT_FALSE(PieceContinuesParagraph(doc, 0));
    }
    // A page just short of the piece size comes whole.
    PlainViewDocument doc;
    std::string page = Lines(1);
    while (page.size() + 200 < PlainPieceBytes) page += "word <br>";
    BuildPlainViewDocument(doc, page, White, 12);
    EXPECT_EQ(doc.pieces.size(), 1u);
}

}  // namespace
}  // namespace quillmere
