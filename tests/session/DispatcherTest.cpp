/*
 * Tests how typed queries are routed and what page each one gives. The Dispatch fixture joins
 * settings, a RecordingView that keeps every page it is given, and a FakeHost that counts
 * confirmations, commands, window sizes and yields into the QueryContext that DispatchQuery takes.
 * Run strips the fixed frame from the last page shown. Derived fixtures add a made-up parallel
 * Bible built from the built-in verses, and one in another language. The checks cover common-word
 * questions, built-in pages and commands, page shapes, the waiting page, re-entrant queries, odd
 * input and the letter guard.
 */
#include <gtest/gtest.h>

#include "tests/UnicodeLibrary.h"

#include <functional>
#include <string>
#include <vector>

#include "session/Dispatcher.h"
#include "data/VerseStore.h"
#include "render/WherePage.h"
#include "settings/Settings.h"
#include "tests/search/ParallelLanguageBibles.h"

namespace quillmere {
namespace {

// Every page in these tests starts with this prefix; Run checks for it and cuts it off.
constexpr std::string_view Frame = "<body text=#000000 link=#000000><table cellpadding=15><tr><td>";

class RecordingView : public PageView {
public:
    // Pages are kept in order, so a test can see the waiting page as well as the result that
    // follows it.
    void SetPage(const std::string& html) override { pages.push_back(html); }
    std::vector<std::string> pages;
};

class FakeHost : public QueryHost {
public:
    // Records the question and returns the answer the test chose; answering false makes the
    // dispatcher drop the search.
    bool ConfirmLongSearch(std::string_view message, std::string_view caption) override {
        ++questions;
        lastMessage = message;
        lastCaption = caption;
        return answer;
    }
    void OpenSettings() override { ++settingsOpened; }
    void ApplyWindowSize(std::string_view name) override { sizes.emplace_back(name); }
    // Called while the waiting page stands; onYield lets a test run code at that point, such as
    // another query.
    void YieldToEvents() override {
        ++yields;
        if (onYield) onYield();
    }
    bool answer = true;
    int questions = 0;
    std::string lastMessage;
    std::string lastCaption;
    int settingsOpened = 0;
    std::vector<std::string> sizes;
    int yields = 0;
    std::function<void()> onYield;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(settings); }
    // Runs a query; returns the body of the page shown last (without the frame).
    std::string Run(const std::string& q) {
        DispatchQuery(q, context);
        // The body is empty only when no page has been shown at all. A query that adds no page,
        // such as a command, returns the page shown before it.
        if (view.pages.empty()) return {};
        const std::string& html = view.pages.back();
        EXPECT_TRUE(html.starts_with(Frame)) << html.substr(0, 100);
        // std::min keeps substr in range when the page is shorter than the frame; the failed check
        // above already reports that case.
        return html.substr(std::min(html.size(), Frame.size()));
    }
    // The orange h1 heading that titles a page with the query as typed.
    static std::string Title(std::string_view q) { return "<span style='color:#FF9900;'><h1>" + std::string(q) + "</h1></span>"; }
    // A search page's heading, with the link to where its verses stand.
    static std::string SearchTitle(std::string_view q) { return Title(q) + WhereLinkLine(q); }

    Settings settings;
    RecordingView view;
    // page and context refer to settings, view and host. They are declared after those members, so
    // they are built after them.
    Page page{settings.preferences, settings.parallelBible, view};
    FakeHost host;
    QueryContext context{page, host};
};

TEST_F(Dispatch, CommonWordsAskFirst) {
    const struct {
        const char* query;
        bool asks;
    } rows[] = {{"the", true}, {"The", true}, {"  THE! ", true}, {"a", true}, {"unto", true},
                {"the lord", false}, {"a b", false}, {"lord", false}, {"thee", false}};
    for (const auto& r : rows) {
        host.questions = 0;
        // Answering No every time lets the test check that a refused query leaves nothing behind.
        host.answer = false;
        view.pages.clear();
        DispatchQuery(r.query, context);
        EXPECT_EQ(host.questions, r.asks ? 1 : 0) << r.query;
        // Answering No leaves the page as it was: nothing shown, nothing built.
        if (r.asks) {
            EXPECT_TRUE(view.pages.empty()) << r.query;
            // PageHtml holds the page being built; after a refused query it stays empty.
            EXPECT_TRUE(page.PageHtml.empty());
        }
    }
    EXPECT_EQ(host.lastMessage, "Searching for this keyword might take a long time. Are you sure you want to continue?");
    EXPECT_EQ(host.lastCaption, "Question");
}

TEST_F(Dispatch, YesListsEveryVerseWithTheWord) {
    host.answer = true;
    settings.preferences.extensiveSearch = false;
    Run("the");
    // Without extensive search, 24,127 verses hold "the". Extensive search finds 111 more, 24,238.
    EXPECT_EQ(page.LastPageVerses().size(), 24127u);
    settings.preferences.extensiveSearch = true;
    Run("the");
    EXPECT_EQ(page.LastPageVerses().size(), 24238u);
    EXPECT_EQ(host.yields, 0);  // no candidates, so no waiting page
}

TEST_F(Dispatch, BuiltInPagesAndCommands) {
    const std::string welcome = Run("about:welcome");
    EXPECT_TRUE(welcome.starts_with("<br><span style='color:#FF9900;'><h1>Welcome to Quillmere</h1></span>")) << welcome.substr(0, 200);
    EXPECT_NE(welcome.find("Books of the Bible"), std::string::npos);
    // The welcome page carries its own heading in place of the query as its title.
    EXPECT_EQ(welcome.find("<h1>about:welcome</h1>"), std::string::npos);

    const std::string help = Run("about:help");
    EXPECT_TRUE(help.starts_with("<span style='color:#FF9900;'><h1>How to search for keywords</h1></span>"));

    // The page count before the commands is compared after them.
    const std::size_t shown = view.pages.size();
    Run("about:settings");
    EXPECT_EQ(host.settingsOpened, 1);
    Run("view:720p");
    Run("view:FULLSCREEN");
    EXPECT_EQ(host.sizes, (std::vector<std::string>{"720p", "FULLSCREEN"}));
    EXPECT_EQ(view.pages.size(), shown);  // commands build no page
    EXPECT_TRUE(page.PageHtml.empty());

    // "view:" alone, and commands in other cases, are keyword queries. (The
    // clean-up trims the final colon, so "view:" alone searches for "view".)
    EXPECT_TRUE(Run("view:").starts_with(SearchTitle("view") + "\""));
    EXPECT_TRUE(Run("About:Help").starts_with(Title("About:Help")));
    EXPECT_TRUE(Run("View:720p").starts_with(Title("View:720p")));
    // The mixed-case commands never reached the host, so only the two earlier sizes remain.
    EXPECT_EQ(host.sizes.size(), 2u);
}

TEST_F(Dispatch, PageShapes) {
    // A search that finds nothing gives its heading, the where-link line and "No matches".
    EXPECT_EQ(Run("xyzzy"), SearchTitle("xyzzy") + "No matches<br><br>");
    // "related:" alone loses its colon in the clean-up and is a search for a
    // word the Bible does not hold.
    EXPECT_EQ(Run("related:"), SearchTitle("related") + "No matches<br><br>");
    // "related:" followed by a word that is no verse reference gives the title alone.
    EXPECT_EQ(Run("related:love"), Title("related:love"));

    const std::string john = Run("John 3:16");
    EXPECT_EQ(john, Title("John 3:16") +
                        "\"For God so loved the world, that he gave his only begotten Son, that whosoever believeth in "
                        "him should not perish, but have everlasting life.\" (<a href=\"John 3\">John</a> <a "
                        "href=\"related:John 3:16\">3:16</a>)<br><br>");

    const std::string related = Run("related:John 3:16");
    // The line of the verse's topics, then the first entry.
    const std::size_t topicsEnd = related.find("</p>");
    ASSERT_NE(topicsEnd, std::string::npos);
    EXPECT_TRUE(related.starts_with(Title("related:John 3:16") + "<p>Topics: <a href=\"topic:"));
    // 52 is the length of "</p>" plus the span-wrapped h2 heading "God" (4 + 29 + 4 + 3 + 5 + 7
    // characters).
    EXPECT_EQ(related.substr(topicsEnd, 52), "</p><span style='color:#FF9900;'><h2>God</h2></span>");

    settings.preferences.extensiveSearch = false;
    const std::string loveJoy = Run("love joy");
    EXPECT_TRUE(loveJoy.starts_with(SearchTitle("love joy") + "\"But let all those that put their trust in thee rejoice:"));
    EXPECT_TRUE(loveJoy.ends_with("<br><br>"));
    EXPECT_EQ(page.LastPageVerses().size(), 8u);
    // The terms 6, 12, 8 and 8 match the verse counts of Psalms 1 to 4, and 10 steps lead from 5:1
    // to 5:11; the sum is 13984.
    EXPECT_EQ(page.LastPageVerses().front(), 13940 + 6 + 12 + 8 + 8 + 10);  // Psalms 5:11
    // One <br> after each hit and one at the end.
    std::size_t breaks = 0;
    for (auto p = loveJoy.find("<br>"); p != std::string::npos; p = loveJoy.find("<br>", p + 1)) ++breaks;
    // Eight hits give eight breaks, plus the closing one.
    EXPECT_EQ(breaks, 9u);
    // The found words are marked.
    EXPECT_NE(loveJoy.find("<b>joy</b>"), std::string::npos);
}

TEST_F(Dispatch, WaitingPageForMoreThanAThousandCandidates) {
    // The waiting page appears only above 1000 candidates; exactly 1000 shows none.
    EXPECT_FALSE(NeedsWaitingPage(1000));
    EXPECT_TRUE(NeedsWaitingPage(1001));

    settings.preferences.extensiveSearch = false;
    Run("love");  // 281 candidates
    EXPECT_EQ(host.yields, 0);
    EXPECT_EQ(view.pages.size(), 1u);

    Run("say");  // in 1,001 verses
    EXPECT_EQ(host.yields, 1);
    // Three pages: the earlier "love" result, the waiting page and the "say" result.
    ASSERT_EQ(view.pages.size(), 3u);
    // The waiting page is the search heading followed by a second h1 that asks the reader to wait.
    EXPECT_EQ(view.pages[1], std::string(Frame) + SearchTitle("say") + Title("More than 1000 results. Please wait...") + "<br>");
    EXPECT_TRUE(view.pages[2].starts_with(std::string(Frame) + SearchTitle("say") + "\""));
    EXPECT_EQ(page.LastPageVerses().size(), 1001u);
}

TEST_F(Dispatch, QueriesDuringTheWaitingPageAreRefused) {
    settings.preferences.extensiveSearch = false;
    // The query run from inside the wait must be refused. It adds no page and leaves the running
    // query's terms and results in place.
    host.onYield = [this] { DispatchQuery("John 3:16", context); };
    const std::string page = Run("say");
    EXPECT_EQ(host.yields, 1);
    EXPECT_EQ(view.pages.size(), 2u);  // the waiting page and the result only
    EXPECT_TRUE(page.starts_with(Title("say")));
    EXPECT_EQ(context.query.terms[0], "say");
    // this-> reaches the fixture's Page, which the local string named page hides.
    EXPECT_EQ(this->page.LastPageVerses().size(), 1001u);
    // Afterwards queries run again.
    host.onYield = nullptr;
    EXPECT_TRUE(Run("John 3:16").starts_with(Title("John 3:16")));
}

TEST(DispatcherHelpers, HasLetter) {
    const struct {
        const char* text;
        bool has;
    } rows[] = {{"", false}, {"3:16", false}, {"  -;", false}, {"\xe9\xff", false}, {"a", true},
                {"Z", true}, {"3:16 x", true}};
    // Digits, punctuation and lone high bytes hold no letter; one letter anywhere is enough.
    for (const auto& r : rows) EXPECT_EQ(HasLetter(r.text), r.has) << r.text;
}

TEST(DispatcherHelpers, CopyAndReplacePageHtml) {
    const Preferences s;
    const ParallelBible none;
    RecordingView v;
    Page p(s, none, v);
    p.PageHtml = "title";
    // The copy does not change when PageHtml changes afterwards. ReplacePageHtml then puts it
    // back, or clears the page when given an empty string.
    const std::string saved = CopyPageHtml(p);
    EXPECT_EQ(saved, "title");
    EXPECT_EQ(p.PageHtml, "title");
    p.PageHtml += "waiting";
    ReplacePageHtml(p, saved);
    EXPECT_EQ(p.PageHtml, "title");
    ReplacePageHtml(p, "");
    EXPECT_EQ(p.PageHtml, "");
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// A made-up parallel Bible: the built-in verses under other book names, with
// one verse (John 3:16) holding a word the built-in text does not have.
class ParallelDispatch : public Dispatch {
protected:
    // By the sum, 26045 + 51 + 25 + 15 = 26136.
    static constexpr VerseIndex John316 = 26045 + 51 + 25 + 15;  // John 1 and 2, then 3:16
    void SetUp() override {
        Dispatch::SetUp();
        std::vector<std::string> names;
        // One name per book, in book order, numbered from 1.
        for (int b = 0; b < BookCount; ++b) names.push_back("Liber " + std::to_string(b + 1));
        // One line per built-in verse at the same index, so an index means the same verse in both
        // texts.
        std::vector<std::string> verses(VerseCount);
        for (int b = 0; b < BookCount; ++b) {
            for (VerseIndex v = BookFirstVerseTable[b]; v < BookFirstVerseTable[b + 1]; ++v) {
                const VerseAddress a = SplitVerseString(VerseTable[v]);
                // Each line keeps the built-in chapter, verse and text behind the new book name,
                // so every built-in word is also found in the parallel copy.
                verses[v] = names[b] + " " + std::string(a.chapter) + ":" + std::string(a.verse) + " " +
                            std::string(a.text);
            }
        }
        // Only this verse holds zzyzx, so a hit on it can come only from the parallel copy.
        verses[John316] = "Liber 43 3:16 Sic enim zzyzx mundum.";
        settings.parallelBible = ParallelBible("liber.qmpar", std::move(verses), std::move(names));
        settings.preferences.extensiveSearch = false;
    }
    // Shorter than Frame by the opening <td>: a parallel page closes this first table and opens
    // its own table of two cells per row.
    static constexpr std::string_view ParallelFrame = "<body text=#000000 link=#000000><table cellpadding=15><tr>";
    std::string RunParallel(const std::string& q) {
        DispatchQuery(q, context);
        const std::string& html = view.pages.back();
        EXPECT_TRUE(html.starts_with(ParallelFrame));
        return html.substr(ParallelFrame.size());
    }
};

TEST_F(ParallelDispatch, AKeywordHitIsOneRowOfTwoCells) {
    const std::string body = RunParallel("love joy");
    const std::string title =
        "</td></tr></table>" + Title("love joy") + WhereLinkLine("love joy") + "<table cellpadding=15><tr>";
    ASSERT_TRUE(body.starts_with(title));
    // Adding 9 takes in the "</tr><tr>" that ends the first row.
    const std::string firstRow = body.substr(title.size(), body.find("</tr><tr>", title.size()) + 9 - title.size());
    EXPECT_TRUE(firstRow.starts_with("<td valign=\"top\"><a href=\"Psalms 5\">Psalms</a> <a href=\"related:Psalms 5:11\">5:11</a> But let all"))
        << firstRow;
    // The parallel cell shows "Liber 19" as the book's name but links to the built-in Psalms
    // reference.
    EXPECT_NE(firstRow.find("</td>" + ParallelCellOpen(settings.preferences) + "<a href=\"Psalms 5\">Liber 19</a> <a href=\"related:Psalms 5:11\">5:11</a> But let all"),
              std::string::npos)
        << firstRow;
    EXPECT_TRUE(firstRow.ends_with("</td></tr><tr>"));
    // The parallel copy holds the same words: each verse is found in both passes.
    EXPECT_EQ(page.LastPageVerses().size(), 16u);
}

TEST_F(ParallelDispatch, AWordOnlyInTheParallelTextIsFound) {
    const std::string body = RunParallel("zzyzx");
    // The hit lists the built-in verse index and shows the built-in text in the first cell, though
    // only the parallel text holds the word.
    EXPECT_EQ(page.LastPageVerses(), (std::vector<int>{John316}));
    EXPECT_NE(body.find("<td valign=\"top\"><a href=\"John 3\">John</a> <a href=\"related:John 3:16\">3:16</a> For God so loved"),
              std::string::npos);
    EXPECT_NE(body.find(ParallelCellOpen(settings.preferences) + "<a href=\"John 3\">Liber 43</a> <a href=\"related:John 3:16\">3:16</a> Sic enim <b>zzyzx</b> mundum.</td></tr><tr>"),
              std::string::npos)
        << body;
    EXPECT_EQ(body.find("No matches"), std::string::npos);
}

TEST_F(ParallelDispatch, NothingFoundInEitherText) {
    const std::string body = RunParallel("xyzzy");
    // With nothing found, the row holds one "No matches" cell, followed by an empty row.
    EXPECT_EQ(body, "</td></tr></table>" + Title("xyzzy") + WhereLinkLine("xyzzy") +
                        "<table cellpadding=15><tr><td valign=\"top\">No matches</td></tr><tr></tr><tr>");
}

}  // namespace
}  // namespace quillmere

namespace quillmere {
namespace {

// Queries of any shape give a page (or a command) and never crash.
TEST_F(Dispatch, OddQueriesGiveAPage) {
    // The queries include empty input, lone syntax characters, out-of-range references, a number
    // too long for any integer type, and very long runs of a single character.
    std::vector<std::string> queries = {
        "", " ", "\"", "\"\"", "'", "-", "--", ":", ";", ",", "scope:", "book:", "chapter:", "related:",
        "related:related:John 3:16", "related:John 999:999", "related:Xyz 1:1", "John 999:999", "Ps 23:6-10",
        "John 3:16-4:2", "John 3:16;;Mark 1:1", "John 3:16,18,5:1", "Gen 1:1-99999999999999999999",
        "1 2 3", "book:\"1 john\" love", "scope:old testament \"in the", "-\"strong drink\"", "view:x",
        "about:", "about:nothing", std::string(5000, 'a'), std::string(3000, '"'), "love " + std::string(200, '-'),
    };
    std::string everyByte;
    // Byte 0 is left out; every other byte value goes into this one query.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    queries.push_back(everyByte);
    // Random printable and high bytes, with the query syntax's own characters weighted up.
    unsigned seed = 12345;
    const std::string alphabet = "abcdeJohnPs 0123456789:;,-.\"'[]<>&|\x80\xff";
    for (int i = 0; i < 150; ++i) {
        std::string q;
        // Each draw takes the bits above the lowest 16 of the next seed; "% 24 + 1" makes lengths
        // run from 1 to 24.
        const int length = 1 + static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 24;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245 + 12345;
            q += alphabet[(seed >> 16) % alphabet.size()];
        }
        queries.push_back(q);
    }
    settings.preferences.extensiveSearch = false;
    for (const auto& q : queries) {
        view.pages.clear();
        DispatchQuery(q, context);
        // PageHtml must be empty after every query, whether the query showed a page, ran a command
        // or showed nothing.
        EXPECT_TRUE(page.PageHtml.empty()) << q;
        if (!view.pages.empty()) {
            const std::string& html = view.pages.back();
            EXPECT_TRUE(html.starts_with(Frame)) << q;
            // Nothing typed can open a tag: every "<" of the page opens a known one.
            for (auto p = html.find('<'); p != std::string::npos; p = html.find('<', p + 1)) {
                // At most eight characters after the "<" are read, fewer near the end of the page,
                // so the view never runs past the string.
                const std::string_view tag(html.data() + p + 1, std::min<std::size_t>(8, html.size() - p - 1));
                const bool known = tag.starts_with("body") || tag.starts_with("table") || tag.starts_with("tr") ||
                                   tag.starts_with("td") || tag.starts_with("/") || tag.starts_with("span") ||
                                   tag.starts_with("h1") || tag.starts_with("h2") || tag.starts_with("br") ||
                                   tag.starts_with("a ") || tag.starts_with("b>") || tag.starts_with("i>") ||
                                   tag.starts_with("ul") || tag.starts_with("li") || tag.starts_with("div");
                // ASSERT stops at the first unknown tag, so one bad query does not flood the
                // output.
                ASSERT_TRUE(known) << q << " -> " << html.substr(p, 40);
            }
        }
    }
}

using langtest::IndexOf;
using langtest::Language;

// A parallel Bible in another language, typed and searched in that language.
class ParallelLanguageDispatch : public Dispatch {
protected:
    void SetUp() override {
        Dispatch::SetUp();
        settings.preferences.extensiveSearch = false;
    }
    std::vector<int> Verses(const std::string& q) {
        DispatchQuery(q, context);
        return page.LastPageVerses();
    }
};

TEST_F(ParallelLanguageDispatch, TypedInTheParallelLanguage) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    langtest::LoadLanguageBible(settings.parallelBible, Language::Spanish);
    const int john316 = IndexOf("John 3:16");
    EXPECT_EQ(Verses("Juan 3:16"), (std::vector<int>{john316}));
    // Lower case, surrounding spaces and no space before the chapter still read as the Spanish
    // book name.
    EXPECT_EQ(Verses("  juan3:16 "), (std::vector<int>{john316}));
    // john316 + 1 is the next verse in the store's order, John 3:17.
    EXPECT_EQ(Verses("Juan 3:16-17;Hechos 2:1"), (std::vector<int>{john316, john316 + 1, IndexOf("Acts 2:1")}));
    // The page title shows the query as typed, accents and all.
    Verses("amó");
    EXPECT_NE(view.pages.back().find("<h1>amó</h1>"), std::string::npos);
    EXPECT_NE(view.pages.back().find("manera <b>amó</b> Dios"), std::string::npos);
    EXPECT_EQ(page.LastPageVerses(), (std::vector<int>{john316}));
    // "related:" with a parallel name.
    DispatchQuery("related:Juan 3:16", context);
    const std::string spanish = view.pages.back();
    DispatchQuery("related:John 3:16", context);
    // Everything after the h1 must match, so the Spanish name leads to the same related page as
    // the English one.
    EXPECT_EQ(spanish.substr(spanish.find("</h1>")), view.pages.back().substr(view.pages.back().find("</h1>")));
}

TEST_F(ParallelLanguageDispatch, RightToLeftText) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    langtest::LoadLanguageBible(settings.parallelBible, Language::Hebrew);
    // The name is typed without vowel points, while the page shows the pointed name; the verse is
    // still found.
    EXPECT_EQ(Verses("יוחנן 3:16"), (std::vector<int>{IndexOf("John 3:16")}));
    Verses("אהב");
    EXPECT_NE(view.pages.back().find(ParallelCellOpen(settings.preferences) + "<a href=\"John 3\">יוֹחָנָן</a>"), std::string::npos);
    // A word typed without points is still marked in the pointed text.
    EXPECT_NE(view.pages.back().find("<b>אָהַב</b>"), std::string::npos);
}

TEST_F(ParallelLanguageDispatch, TheLetterGuardOfTypedQueries) {
    QUILLMERE_NEEDS_UNICODE_LIBRARY();
    const struct {
        const char* text;
        bool plain;
        bool parallel;
    } rows[] = {
        {"love", true, true}, {"אהבה", false, true}, {"amó", true, true},
        {"é", false, true},   {"3:16 \xE2\x80\x9C", false, false}, {"\xFF\xC3", false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HasLetter(r.text), r.plain);
        EXPECT_EQ(HasLetter(r.text, settings.parallelBible), r.plain);
    }
    langtest::LoadLanguageBible(settings.parallelBible, Language::Hebrew);
    // Once a Hebrew parallel Bible is loaded, é and Hebrew letters count as letters too. A curly
    // quotation mark and broken bytes still do not.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(HasLetter(r.text), r.plain);
        EXPECT_EQ(HasLetter(r.text, settings.parallelBible), r.parallel);
    }
}

}  // namespace
}  // namespace quillmere
