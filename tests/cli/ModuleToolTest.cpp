// quillmere-query with installed modules: the list, a module as the
// parallel Bible, the commentary page and the commentary links, and pages
// that stay as they were without modules.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quillmere::test
