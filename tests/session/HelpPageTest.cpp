// The help page against what the program knows: every kind of query the
// dispatcher takes has an example there, every key of the shortcut table is
// told there and in the man page, and every example gives a page worth
// showing, run through the dispatcher over a reader's data of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "tests/DispatchSupport.h"
#ifndef _WIN32  // the Windows program has no module library
#include "tests/modules/ModuleFixture.h"
#endif
#include "modules/Modules.h"
#include "personal/Passages.h"
#include "render/FixedPages.h"
#include "session/Dispatcher.h"
#include "session/PersonalSession.h"
#include "session/Shortcuts.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

std::string HelpPageText() {
    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    test::LastPageView view;
    Page page{preferences, parallel, view};
    test::YesHost host;
    QueryContext context{page, host};
    DispatchQuery("about:help", context);
    return view.page;
}

std::vector<std::string> LinkTargets(const std::string& html) {
    std::vector<std::string> targets;
    const std::regex link(R"re(<a href="([^"]*)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
        targets.push_back((*it)[1]);
    return targets;
}

// text stands in html as a word of its own: no letter, digit or "+" right
// before or after it ("F1" is not found in "F10", "Alt+1" not in "Ctrl+Alt+1").
bool HasKey(const std::string& html, const std::string& text) {
    const auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; };
    for (std::size_t at = html.find(text); at != std::string::npos; at = html.find(text, at + 1)) {
        const bool before = at == 0 || !joins(html[at - 1]);
        const bool after = at + text.size() == html.size() || !joins(html[at + text.size()]);
        if (before && after) return true;
    }
    return false;
}

TEST(QueryPrefixes, AQueryIsTakenByTheFirstEntryItIsOrBeginsWith) {
    const struct {
        const char* query;
        std::optional<QueryKind> kind;
    } cases[] = {
        {"about:help", QueryKind::Help},
        {"about:helpful", std::nullopt},  // a whole one is the query alone
        {"About:help", std::nullopt},     // compared as written
        {"note:delete:12", QueryKind::NoteAction},
        {"note:John 3:16", QueryKind::Note},
        {"notes:grace", QueryKind::NotesSearch},
        {"notes:", QueryKind::NotesSearch},
        {"bookmark:move:3", QueryKind::BookmarkAction},
        {"library:install Local KJV", QueryKind::LibraryAction},
        {"where:love book:john", QueryKind::Where},
        {"view:720p", QueryKind::WindowSize},
        {"love related:", std::nullopt},
        {"John 3:16", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const QueryPrefix* found = FindQueryPrefix(c.query);
        ASSERT_EQ(found != nullptr, c.kind.has_value());
        if (found) {
            EXPECT_EQ(found->kind, *c.kind);
        }
    }
    // No entry hides a later one: each is found as itself.
    for (const QueryPrefix& known : QueryPrefixes()) EXPECT_EQ(FindQueryPrefix(known.text), &known) << known.text;
}

// A new kind of query joins the help page with it: each one a reader types
// has an example there that the dispatcher takes as that kind, and no link
// of the help page does what only a page's own links do (delete a note,
// install a module).
TEST(HelpPage, EveryKindOfQueryHasAnExample) {
    const std::vector<std::string> targets = LinkTargets(HelpPageText());
    for (const QueryPrefix& known : QueryPrefixes()) {
        SCOPED_TRACE(std::string(known.text));
        bool example = false;
        for (const std::string& target : targets) {
            const QueryPrefix* taken = FindQueryPrefix(target);
            example = example || (taken == &known && (known.whole || target.size() > known.text.size()));
        }
        EXPECT_EQ(example, known.typed);
    }
}

// The man page's source, as the build installs it.
std::string ManPage() {
    const fs::path path = fs::path(QUILLMERE_SOURCE_DIR) / "packaging" / "quillmere.1.in";
    std::ifstream in(path, std::ios::binary);
#ifdef _WIN32
    if (!in) return {};  // a test program copied away from its sources
#endif
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpPage, EveryShortcutIsToldOnTheHelpPageAndInTheManPage) {
    const std::string help = HelpPageText();
    const std::string man = ManPage();
#ifdef _WIN32
    if (man.empty()) GTEST_SKIP() << "the man page's source is not here";
#endif
    ASSERT_NE(man.find(".SH KEYS"), std::string::npos);
    // The list of keys at the end of the help page.
    const std::size_t list = help.find("<h1>Keys</h1>");
    ASSERT_NE(list, std::string::npos);
    const std::string keys = help.substr(list);
    for (const Shortcut& s : WindowShortcuts()) {
        const std::string key = ShortcutKeyText(s);
        SCOPED_TRACE(key);
        EXPECT_TRUE(HasKey(keys, key)) << "help page";
        EXPECT_TRUE(HasKey(man, key)) << "man page";
        EXPECT_NE(keys.find(ShortcutDescription(s.action)), std::string::npos);
    }
}

// The readable names of the keys, and one name for the forms of a key the
// table lists apart.
TEST(HelpPage, KeysAreToldAsAReaderPressesThem) {
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::Back), "Alt+Left");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::FocusField), "Ctrl+L");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::SwitchFocus), "F6");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::ReadNext), "Alt+Down");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::Larger), "Ctrl+plus");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::Smaller), "Ctrl+minus");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::StandardSize), "Ctrl+0");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::CopyWithReference), "Ctrl+Shift+C");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::PageMenu), "Menu, Shift+F10");
    EXPECT_EQ(ShortcutKeysText(ShortcutAction::Highlight3), "Alt+3");
    EXPECT_EQ(ShortcutDescription(ShortcutAction::Highlight3), "Highlight the verses in blue");

    // One line a kind of action, in the table's order.
    const std::vector<HelpKey> keys = HelpKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front().keys, "Alt+Left");
    std::size_t lines = 0;
    for (const HelpKey& key : keys) lines += key.keys == "Ctrl+plus";
    EXPECT_EQ(lines, 1u);
}

// Every example link of the help page, clicked: a page that shows what the
// example promises, or the command it stands for. The reader's data and the
// commentary are there, so that their pages show something.
class HelpExamples : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs the tests side by side.
        const fs::path dir = fs::path(QUILLMERE_TEST_TMP) / "session-help" /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(personal.Open((dir / "p.sqlite").string(), PersonalStore::Mode::Write));
        ASSERT_TRUE(personal.AddBookmark(PassageOfReference("John 3:16").value(), "Gospel in a verse"));
        ASSERT_TRUE(personal.SaveNote(0, PassageOfReference("John 3:16").value(), "grace upon grace"));
        std::string error;
        ASSERT_TRUE(personal.StartPlan("bible-in-a-year", std::nullopt, error)) << error;
        ASSERT_TRUE(personal.SaveStudyNote(0, "Grace in Romans", "see Rom 5:20"));
        context.personal = &personal;
        page.SetVerseMarks(&personal.Marks());
    }

    std::string Run(const std::string& query) {
        view.page.clear();
        DispatchQuery(query, context);
        return view.page;
    }

    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    test::LastPageView view;
    Page page{preferences, parallel, view};
    test::YesHost host;
    QueryContext context{page, host};
    PersonalSession personal;
};

TEST_F(HelpExamples, EveryExampleGivesAPage) {
    // What some pages must hold beyond not being empty.
    const std::map<std::string, std::string> shows = {
        {"about:bookmarks", "Gospel in a verse"},
        {"about:notes", "grace upon grace"},
        {"notes:grace", "grace upon grace"},
        {"note:John 3:16", "grace upon grace"},
        {"G26", "affection or benevolence"},
        {"where:love joy", "Old Testament"},
        {"plan:", "\">done</a>]"},
        {"about:plans", "<b>running</b>"},
        {"about:journal", "Grace in Romans"},
        {"journal:grace", "Grace in Romans"},
    };
    const std::vector<std::string> targets = LinkTargets(Run("about:help"));
    ASSERT_GT(targets.size(), 30u);
    int commands = 0;
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        if (target.starts_with("https://")) continue;  // the screencast programs' sites (tests/render)
        const int before = host.commands;
        const std::string shown = Run(target);
        if (host.commands > before) {  // about:settings, view:720p
            EXPECT_TRUE(shown.empty());
            ++commands;
            continue;
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.find("No matches"), std::string::npos);
        EXPECT_EQ(shown.find("No note"), std::string::npos);
        EXPECT_EQ(shown.find("No bookmarks"), std::string::npos);
        if (const auto it = shows.find(target); it != shows.end()) {
            EXPECT_NE(shown.find(it->second), std::string::npos) << shown.substr(0, 2000);
        }
    }
    EXPECT_GE(commands, 2);
}

#ifndef _WIN32
// The commentary example with a commentary chosen: its entry on the verse.
TEST_F(HelpExamples, TheCommentaryExampleShowsTheCommentary) {
    QUILLMERE_NEEDS_MODULES("mhcc.conf");
    if (!ModulesAvailable()) GTEST_SKIP() << "built without the module library";
    const fs::path root = test::FreshFolder("help");
    test::AddSystemModule(root / "system", "mhcc.conf");
    test::UseModuleFolders(root / "system", root / "home");
    preferences.commentary = "MHCC";
    std::vector<std::string> examples;
    for (const std::string& target : LinkTargets(Run("about:help"))) {
        if (FindQueryPrefix(target) && FindQueryPrefix(target)->kind == QueryKind::Commentary) examples.push_back(target);
    }
    ASSERT_FALSE(examples.empty());
    for (const std::string& example : examples) {
        const std::string shown = Run(example);
        EXPECT_NE(shown.find("God's love in giving his Son"), std::string::npos) << example;
    }
    // Back to no modules for the tests after this one.
    test::UseModuleFolders(fs::path(QUILLMERE_TEST_TMP) / "hermetic" / "no-modules",
                           fs::path(QUILLMERE_TEST_TMP) / "hermetic" / "home");
}
#endif

}  // namespace
}  // namespace quillmere
