// The topic and dictionary queries through the dispatcher: their pages,
// what they say to bad input, the dictionary modules looked in (none, a
// dictionary of the test's own made with the library's lexicon importer,
// the built-in ones skipped), and the related: page's topics line, the one
// change to an existing page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/DispatchSupport.h"
#ifndef _WIN32
#include "tests/modules/ModuleFixture.h"
#endif
#include "modules/Modules.h"
#include "session/Dispatcher.h"
#include "session/TopicQueries.h"
#include "settings/Settings.h"

namespace quillmere {
namespace {

std::string PageOf(const std::string& query) {
    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    test::LastPageView view;
    Page page{preferences, parallel, view};
    test::YesHost host;
    QueryContext context{page, host};
    DispatchQuery(query, context);
    return view.page;
}

bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

TEST(TopicQueries, PagesAndMessages) {
    struct Case {
        std::string query;
        std::vector<std::string> shows;
        std::vector<std::string> lacks;
    } cases[] = {
        // A topic: its lines as headings, its references as links, their verses written out.
        {"topic:faith",
         {"<h1>topic:faith</h1>", "General scriptures concerning", "<a href=\"Psalms 2:12\">Psalms 2:12</a>",
          "Kiss the Son", "<h3>Noah, in building the ark</h3>"},
         {"No topic named"}},
        // A line naming another topic links to it.
        {"topic:love", {"<h2>OF CHILDREN FOR PARENTS</h2>", "See <a href=\"topic:CHILDREN\">CHILDREN</a>"}, {}},
        {"topic:  Jesus,  the Christ ", {"<h3>Genealogy of</h3>", "<a href=\"Matthew 1:1-17\">"}, {}},
        {"topic:nosuchthing", {"No topic named nosuchthing."}, {"<ul>"}},
        {"topic:prayer lord", {"No topic named prayer lord.", "topic:LORD'S PRAYER"}, {}},
        {"topic:", {"Write a topic after topic:"}, {}},
        {"topic:<script>alert(1)</script>", {"&lt;script&gt;"}, {"<script>"}},
        {"topics:prayer", {"LORD'S PRAYER\">LORD'S PRAYER</a> (2 references)", "topic:PRAYER\">PRAYER</a> (707 references)"}, {}},
        {"topics:;;", {"Write a word after topics:"}, {}},
        {"topics:zzzz", {"No topics named zzzz"}, {}},
        // Without dictionary modules: Nave's and Strong's still answer.
        {"dictionary:grace",
         {"No dictionary modules beside the built-in ones", "topic:GRACE OF GOD", "G5485", "(129 times)"},
         {}},
        {"dictionary:Faith", {"The topic with its verses: <a href=\"topic:FAITH\">"}, {}},
        {"dictionary:G5485", {"G5485", "graciousness"}, {"times)"}},
        {"dictionary:qqqq", {"No topic named qqqq.", "renders no Hebrew or Greek word as qqqq."}, {}},
        {"dictionary:", {"Write a word after dictionary:"}, {}},
        {"dictionary:" + std::string(5000, 'a'), {"Write a word after dictionary:"}, {}},
        {"dictionary:\"><b>x", {"&quot;&gt;&lt;b&gt;x"}, {"<b>x"}},
        // Bytes no topic or word has, and a name far too long: a page that says so.
        {std::string("topic:\xff\xfe\x01" "a", 10), {"No topic named"}, {"\x01"}},
        {std::string("topics:a\0b", 10), {"No topics named a b"}, {}},
        {"topic:" + std::string(100000, 'x'), {"No topic named"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.substr(0, 60));
        const std::string page = PageOf(c.query);
        for (const std::string& s : c.shows) EXPECT_TRUE(Has(page, s)) << s;
        for (const std::string& s : c.lacks) EXPECT_FALSE(Has(page, s)) << s;
    }
}

TEST(TopicQueries, RelatedPageListsTheTopicsCitingTheVerse) {
    const std::string john = PageOf("related:John 3:16");
    EXPECT_TRUE(Has(john, "<p>Topics: <a href=\"topic:CONDESCENSION OF GOD\">CONDESCENSION OF GOD</a>, "
                          "<a href=\"topic:FAITH\">FAITH</a>"));
    // A verse without cross-references still shows its topics, and the
    // line stands before the message.
    const std::string genesis = PageOf("related:Genesis 1:13");
    EXPECT_LT(genesis.find("Topics: "), genesis.find("No cross references found"));
    EXPECT_FALSE(Has(PageOf("related:"), "Topics:"));
}

TEST(TopicQueries, DictionaryQueryForASelection) {
    const std::pair<std::string, std::string> cases[] = {
        {"grace", "dictionary:grace"}, {"  Grace, ", "dictionary:Grace"}, {"love one another", "dictionary:love"},
        {"3:16", ""},                  {"", ""},
    };
    for (const auto& [selection, query] : cases) EXPECT_EQ(DictionaryQueryFor(selection), query) << selection;
}

#ifndef _WIN32
// A dictionary module of the test's own, made with the library's lexicon
// importer (libsword-utils), beside the system's Nave module, which the
// page leaves to the built-in tables.
TEST(TopicQueries, DictionaryModulesAreLookedIn) {
    if (!std::filesystem::exists("/usr/bin/imp2ld")) GTEST_SKIP() << "imp2ld not installed (libsword-utils)";
    namespace fs = std::filesystem;
    const fs::path folder = test::FreshFolder("dictionaries");
    const fs::path modules = folder / "modules";
    test::WriteText(folder / "words.imp", "$$$GRACE\n<b>Grace</b> is unmerited favour. See <scripRef>John 1:14</scripRef>.\n"
                                          "$$$GRACIOUS\nFull of grace.\n");
    fs::create_directories(modules / "modules/lexdict/rawld/testwords");
    const std::string command = "imp2ld '" + (folder / "words.imp").string() + "' -o '" +
                                (modules / "modules/lexdict/rawld/testwords/testwords").string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    test::WriteText(modules / "mods.d/testwords.conf",
                    "[TestWords]\nDataPath=./modules/lexdict/rawld/testwords/testwords\nModDrv=RawLD\n"
                    "SourceType=ThML\nLang=en\nDescription=Test Words Dictionary\nVersion=1.0\n");
    if (test::SystemHas("naves.conf")) test::AddSystemModule(modules, "naves.conf");
    test::UseModuleFolders(modules, folder / "home");

    const std::string grace = PageOf("dictionary:grace");
    EXPECT_TRUE(Has(grace, "<h3>Test Words Dictionary</h3>")) << grace.substr(0, 2000);
    EXPECT_TRUE(Has(grace, "<b>Grace</b> is unmerited favour."));
    EXPECT_TRUE(Has(grace, "topic:GRACE OF GOD"));
    EXPECT_FALSE(Has(grace, "Naves Topical Bible</h3>"));  // the module's own copy is not shown twice
    // A key only near the word is no entry of it.
    const std::string gra = PageOf("dictionary:gra");
    EXPECT_TRUE(Has(gra, "No entry for gra in the 1 dictionary module.")) << gra.substr(0, 2000);

    const DictionaryEntry direct = ReadDictionaryEntry("TestWords", "Gracious");
    EXPECT_EQ(direct.key, "GRACIOUS");
    EXPECT_EQ(PlainText(direct.pieces), "Full of grace.");
    EXPECT_FALSE(ReadDictionaryEntry("NoSuchModule", "grace").error.empty());
}
#endif

}  // namespace
}  // namespace quillmere
