// The library page's links and the module queries through the dispatcher.
#include <gtest/gtest.h>

#include "../DispatchSupport.h"
#include "../modules/ModuleFixture.h"
#include "session/Dispatcher.h"
#include "session/LibraryActions.h"
#include "settings/Settings.h"

namespace quillmere::test {
namespace {

// A row that parses must leave the error empty and one that fails must fill it, so the error is
// checked against the outcome too.
TEST(LibraryActionsTest, LinksParseIntoActions) {
    using K = LibraryAction::Kind;
    struct Case {
        const char* query;
        bool parses;
        K kind;
        const char* repository;
        const char* module;
        const char* address;
    };
    // Extra spaces between words and at the end are dropped, and "-" counts as a module name; a
    // missing module, an unknown or empty verb, or a missing library: prefix fails.
    const Case cases[] = {
        {"library:parallel spaRV1909eb", true, K::Parallel, "", "spaRV1909eb", ""},
        {"library:parallel -", true, K::Parallel, "", "-", ""},
        {"library:commentary MHCC", true, K::Commentary, "", "MHCC", ""},
        {"library:refresh CrossWire", true, K::Refresh, "CrossWire", "", ""},
        {"library:install  Local   KJV ", true, K::Install, "Local", "KJV", ""},
        {"library:remove KJV", true, K::Remove, "", "KJV", ""},
        {"library:add Mine https://example.org/x", true, K::AddRepository, "Mine", "", "https://example.org/x"},
        {"library:install Local", false, K::Parallel, "", "", ""},
        {"library:parallel", false, K::Parallel, "", "", ""},
        {"library:format c:", false, K::Parallel, "", "", ""},
        {"library:", false, K::Parallel, "", "", ""},
        {"about:library", false, K::Parallel, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::string error;
        const auto action = ParseLibraryAction(c.query, error);
        // Stops at the first row whose outcome differs; the fields of failing rows are never
        // compared.
        ASSERT_EQ(action.has_value(), c.parses);
        EXPECT_EQ(error.empty(), c.parses);
        if (!action) continue;
        EXPECT_EQ(action->kind, c.kind);
        EXPECT_EQ(action->repository, c.repository);
        EXPECT_EQ(action->module, c.module);
        EXPECT_EQ(action->address, c.address);
    }
}

// Records each action the dispatcher hands to the host instead of running it; every other host
// answer is YesHost's.
class RecordingHost : public YesHost {
public:
    void RunLibraryAction(const LibraryAction& action) override { actions.push_back(action); }
    std::vector<LibraryAction> actions;
};

class ModuleQueriesTest : public ::testing::Test {
protected:
    // Two test modules go in as system modules under a fresh folder, beside an empty home folder,
    // before the settings are reset.
    void SetUp() override {
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "mhcc.conf");
        const fs::path root = FreshFolder("queries");
        AddSystemModule(root / "system", "spaRV1909eb.conf");
        AddSystemModule(root / "system", "mhcc.conf");
        UseModuleFolders(root / "system", root / "home");
        ResetSettings(settings);
    }
    // A query that shows no page, such as a link passed to the host, leaves the earlier page in
    // view.
    std::string Run(const std::string& query) {
        DispatchQuery(query, context);
        return view.page;
    }
    Settings settings;
    LastPageView view;
    Page page{settings.preferences, settings.parallelBible, view};
    RecordingHost host;
    QueryContext context{page, host};
};

// A good link reaches the host; a malformed one shows the library page with the parse error in
// bold, once only.
TEST_F(ModuleQueriesTest, LinksGoToTheHostAndWrongOnesShowTheLibraryWithTheMistake) {
    Run("library:install Local KJV");
    ASSERT_EQ(host.actions.size(), 1u);
    EXPECT_EQ(host.actions[0].module, "KJV");
    const std::string page = Run("library:install Local");
    EXPECT_NE(page.find("<h1>Library</h1>"), std::string::npos);
    EXPECT_NE(page.find("<b>Write it as library:install REPOSITORY MODULE.</b>"), std::string::npos);
    EXPECT_EQ(Run("about:library").find("Write it as"), std::string::npos) << "the message is shown once";
    EXPECT_NE(view.page.find(R"(<a href="library:parallel spaRV1909eb">use as parallel Bible</a>)"), std::string::npos);
}

TEST_F(ModuleQueriesTest, ActionsChangeTheSettingsAndSayWhatHappened) {
    const std::atomic<bool> cancel{false};
    // Performs a link on the settings without the host; a link that fails to parse answers with
    // its parse error.
    auto perform = [&](const std::string& query) {
        std::string error;
        const auto action = ParseLibraryAction(query, error);
        return action ? PerformLibraryAction(*action, settings, {}, cancel) : error;
    };
    EXPECT_EQ(perform("library:parallel spaRV1909eb"), "spaRV1909eb is shown in parallel now.");
    // The choice is stored with a module: prefix, and the next verse page shows the module's text.
    EXPECT_EQ(settings.preferences.parallelBible, "module:spaRV1909eb");
    EXPECT_NE(Run("John 3:16").find("Porque de tal manera"), std::string::npos);
    EXPECT_EQ(perform("library:parallel MHCC"), "No Bible module named \"MHCC\" is installed.");
    // After the refusal no parallel Bible is loaded, though one was before.
    EXPECT_FALSE(settings.parallelBible.IsLoaded());
    EXPECT_EQ(perform("library:parallel -"), "No parallel Bible is shown now.");

    EXPECT_EQ(perform("library:commentary spaRV1909eb"), "No commentary named \"spaRV1909eb\" is installed.");
    EXPECT_EQ(perform("library:commentary MHCC"), "MHCC is the default commentary now.");
    EXPECT_NE(Run("commentary:gen 1:3").find("Verses 3-5"), std::string::npos);
    // Only a non-empty answer is checked, not its wording.
    EXPECT_NE(perform("library:remove MHCC"), "") << "a system module is not the user's to remove";
}

TEST_F(ModuleQueriesTest, TheDefaultCommentaryIsAnInstalledOne) {
    struct Case {
        const char* chosen;
        const char* used;
    };
    // An empty or uninstalled choice falls back to MHCC, the one commentary SetUp installs; "-",
    // meaning none, stays.
    const Case cases[] = {{"", "MHCC"}, {"Gone", "MHCC"}, {"MHCC", "MHCC"}, {"-", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        settings.preferences.commentary = c.chosen;
        UseInstalledCommentary(settings);
        EXPECT_EQ(settings.preferences.commentary, c.used);
    }
}

TEST_F(ModuleQueriesTest, CommentaryQueriesTakeReferenceListsAndSayWhatIsWrong) {
    settings.preferences.commentary = "MHCC";
    const std::string list = Run("commentary: gen 1:3 ; jn 3:22");
    // Spaces around items and the separator are dropped from the heading: "commentary: gen 1:3 ;
    // jn 3:22" becomes "commentary:gen 1:3;jn 3:22".
    EXPECT_NE(list.find("<h1>commentary:gen 1:3;jn 3:22</h1>"), std::string::npos);
    EXPECT_NE(list.find("Verses 3-5"), std::string::npos);
    EXPECT_NE(list.find("Verses 22-36"), std::string::npos);
    // Matthew Henry's entry at John 3:1 ("Verses 1-8") runs on over verses
    // 9-21, which have none of their own: it is shown for John 3:16.
    const std::string john = Run("commentary:jn 3:16");
    const std::size_t line = john.find("has no entry for John 3:16; the entry before it in the chapter, at John 3:1-8,");
    ASSERT_NE(line, std::string::npos);
    // The entry's text must follow the line naming its range, so this search starts there.
    EXPECT_NE(john.find("God's love in giving his Son", line), std::string::npos);
    // A word that is no reference gets a hint, and markup is dropped from the heading, "<script>"
    // showing as "script".
    EXPECT_NE(Run("commentary:love").find("Write a reference after commentary:"), std::string::npos);
    EXPECT_NE(Run("commentary:<script>").find("<h1>commentary:script</h1>"), std::string::npos);
    settings.preferences.commentary = "-";
    EXPECT_NE(Run("commentary:jn 3:16").find("No commentary is chosen."), std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
