// quillmere-query with installed modules: the list, a module as the
// parallel Bible, the commentary page and the commentary links, and pages
// that stay as they were without modules.
#include <gtest/gtest.h>

#include <sstream>

#include "../modules/ModuleFixture.h"
#include "ToolRun.h"

namespace quillmere::test {
namespace {

class ModuleToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "mhcc.conf", "nave.conf");
        root_ = FreshFolder("tool");
        for (const char* conf : {"spaRV1909eb.conf", "mhcc.conf", "nave.conf"}) AddSystemModule(root_ / "system", conf);
        UseModuleFolders(root_ / "system", root_ / "home");
    }
    void TearDown() override { UseModuleFolders(root_ / "none", root_ / "home"); }
    fs::path root_;
};

TEST_F(ModuleToolTest, ListsTheInstalledModules) {
    const ToolRun r = RunTool({"--list-modules"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Bible\tspaRV1909eb\tes\t2.60\tPublic Domain\tReina Valera 1909\n"
              "Commentary\tMHCC\ten\t2.0\tPublic Domain\tMatthew Henry's Concise Commentary on the Whole Bible\n"
              "Dictionary\tNave\ten\t3.0\tPublic Domain\tNave's Topical Bible\n");
}

TEST_F(ModuleToolTest, AModuleIsTheParallelBibleByName) {
    const ToolRun r = RunTool({"--format", "text", "--set", "parallelbible=module:spaRV1909eb", "Juan 3:16"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("| Juan 3:16 Porque de tal manera amó Dios al mundo"), std::string::npos) << r.out;
    const ToolRun gone = RunTool({"--set", "parallelbible=module:Gone", "John 3:16"});
    EXPECT_EQ(gone.status, 0);
    EXPECT_NE(gone.err.find("No Bible module named \"Gone\" is installed."), std::string::npos) << gone.err;
}

TEST_F(ModuleToolTest, VerseHeadingsLinkToTheDefaultCommentary) {
    const ToolRun verse = RunTool({"John 3:16"});
    EXPECT_NE(verse.out.find(R"(<a href="related:John 3:16">3:16</a> <a href="commentary:John 3:16">Commentary</a>)"),
              std::string::npos);
    const ToolRun page = RunTool({"--format", "text", "commentary:gen 1:1-5"});
    EXPECT_EQ(page.status, 0);
    EXPECT_NE(page.out.find("Genesis is a name taken from the Greek"), std::string::npos);
    EXPECT_NE(page.out.find("Verses 3-5"), std::string::npos);
    // None chosen: no links, as without modules.
    const ToolRun none = RunTool({"--set", "commentary=-", "John 3:16"});
    UseModuleFolders(root_ / "none", root_ / "home");
    const ToolRun hidden = RunTool({"John 3:16"});
    EXPECT_EQ(none.out, hidden.out);
    EXPECT_EQ(hidden.out.find("commentary:"), std::string::npos);
}

TEST_F(ModuleToolTest, TheLibraryPageAndItsActions) {
    const ToolRun page = RunTool({"--format", "text", "about:library"});
    EXPECT_EQ(page.status, 0);
    for (const char* shown : {"Reina Valera 1909", "Matthew Henry's Concise", "Nave's Topical Bible", "CrossWire"})
        EXPECT_NE(page.out.find(shown), std::string::npos) << shown;
    const ToolRun wrong = RunTool({"--format", "text", "library:install Nowhere X"});
    EXPECT_NE(wrong.out.find("There is no repository named \"Nowhere\"."), std::string::npos) << wrong.out;
}

// The shared objects the dynamic loader opened for a run of the tool, as
// its debug output names them ("file=libsword-1.9.0.so [0];  needed by
// ...", "file=.../quillmere-modules.so [0];  dynamically loaded by ...").
std::string LoadedObjects(const std::vector<std::string>& args) {
    ::setenv("LD_DEBUG", "files", 1);
    const ToolRun r = RunTool(args);
    ::unsetenv("LD_DEBUG");
    std::string objects;
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) {
        const auto file = line.find("file=");
        const bool opened =
            line.find("needed by") != std::string::npos || line.find("dynamically loaded by") != std::string::npos;
        if (file == std::string::npos || !opened) continue;
        objects += line.substr(file + 5, line.find(' ', file) - file - 5) + "\n";
    }
    return objects;
}

TEST_F(ModuleToolTest, OnlyPagesOfModulesLoadTheModuleLibrary) {
    // A reader's database exists (so the pages could show its marks), and a
    // parallel Bible module with its cache in place.
    const fs::path data = root_ / "personal.sqlite";
    ASSERT_EQ(RunTool({"--data", data.string(), "--add-bookmark", "John 3:16"}).status, 0);
    ASSERT_EQ(RunTool({"--set", "parallelbible=module:spaRV1909eb", "John 3:16"}).status, 0);
    struct Case {
        std::vector<std::string> args;
        bool modules;  // loads the plugin and the library
        bool sqlite;   // loads SQLite
    };
    const Case cases[] = {
        {{"John 3:16"}, false, false},
        {{"love joy"}, false, false},
        {{"related:John 3:16"}, false, false},
        {{"where:love"}, false, false},
        {{"G26"}, false, false},
        {{"about:welcome"}, false, false},
        {{"about:help"}, false, false},
        {{"--set", "parallelbible=module:spaRV1909eb", "John 3"}, false, false},
        {{"--data", data.string(), "about:bookmarks"}, false, true},
        {{"--data", data.string(), "John 3:16"}, false, true},
        {{"commentary:John 3:16"}, true, false},
        {{"about:library"}, true, false},
        {{"--list-modules"}, true, false},
    };
    for (const Case& c : cases) {
        const std::string objects = LoadedObjects(c.args);
        const std::string query = c.args.back();
        ASSERT_NE(objects.find("libc.so"), std::string::npos) << query << ": no loader output\n" << objects;
        EXPECT_EQ(objects.find("quillmere-modules.so") != std::string::npos, c.modules) << query << "\n" << objects;
        EXPECT_EQ(objects.find("libsword") != std::string::npos, c.modules) << query << "\n" << objects;
        EXPECT_EQ(objects.find("libsqlite3") != std::string::npos, c.sqlite) << query << "\n" << objects;
    }
}

// Without the plugin, or with one that cannot be loaded, the program has no
// modules: the library page says why, and verse headings have no
// commentary link.
TEST_F(ModuleToolTest, WithoutThePluginTheLibraryPageSaysWhy) {
    const fs::path notALibrary = root_ / "quillmere-modules.so";
    WriteText(notALibrary, "not a shared library\n");
    const struct {
        std::string plugin;
        std::string says;
    } cases[] = {
        {(root_ / "missing.so").string(),
         "Modules are not available: the plugin that reads them (quillmere-modules.so) is not installed at " +
             (root_ / "missing.so").string() + "."},
        {notALibrary.string(), "Modules are not available: the module library could not be loaded ("},
    };
    for (const auto& c : cases) {
        ::setenv("QUILLMERE_MODULES_PLUGIN", c.plugin.c_str(), 1);
        const ToolRun library = RunTool({"--format", "text", "about:library"});
        const ToolRun verse = RunTool({"John 3:16"});
        const ToolRun list = RunTool({"--list-modules"});
        ::unsetenv("QUILLMERE_MODULES_PLUGIN");
        EXPECT_EQ(library.status, 0);
        EXPECT_NE(library.out.find(c.says), std::string::npos) << library.out;
        EXPECT_NE(library.out.find("A parallel Bible can still be loaded from a .qmpar file"), std::string::npos);
        // Whether a plugin that is there will load is known only once it is
        // loaded: a missing one takes the links away at once.
        if (c.plugin.ends_with("missing.so")) {
            EXPECT_EQ(verse.out.find("commentary:"), std::string::npos);
        }
        EXPECT_EQ(list.status, 1);
        EXPECT_NE(list.err.find(c.says), std::string::npos) << list.err;
    }
}

// The text format keeps the plain references it had before commentaries:
// the heading's link word belongs to the page in the window.
TEST_F(ModuleToolTest, TheTextFormatLeavesOutTheCommentaryLinkWord) {
    const ToolRun text = RunTool({"--format", "text", "John 3:16"});
    const ToolRun refs = RunTool({"--format", "refs", "John 3"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.find("Commentary"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("everlasting life.\" (John 3:16)\n"), std::string::npos) << text.out;
    UseModuleFolders(root_ / "none", root_ / "home");
    EXPECT_EQ(RunTool({"--format", "text", "John 3:16"}).out, text.out);
    EXPECT_EQ(RunTool({"--format", "refs", "John 3"}).out, refs.out);
}

}  // namespace
}  // namespace quillmere::test
