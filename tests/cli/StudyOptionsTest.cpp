// quillmere-query's reading plan and journal options as a reader runs them:
// a plan file with a bad line refused by its line number, a plan started
// on a date and its days checked off, study notes added from Markdown
// files, exported one file a note and read back without a copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ToolRun.h"

namespace quillmere {
namespace {

using test::RunTool;

std::string Folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "cli-study" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(QueryToolStudy, PlansStartFromANameOrAFileAndDaysAreCheckedOff) {
    const std::string dir = Folder("plans");
    const std::string db = dir + "p.sqlite";
    Write(dir + "bad.txt", "A plan\nGen 1; Matt 1\nGen 99\nPs 23\n");
    auto r = RunTool({"--data", db, "--start-plan", dir + "bad.txt"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.txt:3: \"Gen 99\" names no passage"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no plan was started"), std::string::npos);

    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } refused[] = {
        {{"--plan-done"}, 2, "No reading plan is running"},
        {{"--start-plan", "bible-in-a-week"}, 2, "neither a built-in plan"},
        {{"--start-plan", "nt-in-90-days", "--on", "2027-02-30"}, 2, "is not a date"},
        {{"--on", "2027-01-01"}, 2, "--on DATE belongs after --start-plan"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--data", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = RunTool(args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }

    Write(dir + "My Plan.txt", "My plan\nGen 1; Matt 1\nPs 23\nJohn 3:16-21\n");
    r = RunTool({"--data", db, "--start-plan", dir + "My Plan.txt", "--on", "2027-01-01", "--plan-done", "2027-01-01",
                 "--plan-done", "2027-01-03", "--format", "text", "about:plans"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("My plan (my-plan) running"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 of 3 days read"), std::string::npos);
    r = RunTool({"--data", db, "--format", "refs", "plan:day:2"});
    EXPECT_EQ(r.out, "Psalms 23:1\nPsalms 23:2\nPsalms 23:3\nPsalms 23:4\nPsalms 23:5\nPsalms 23:6\n");
    // Another plan, then back to this one by its file: its readings kept.
    r = RunTool({"--data", db, "--start-plan", "psalms-proverbs-month", "--start-plan", dir + "My Plan.txt",
                 "--format", "text", "about:plans"});
    EXPECT_NE(r.out.find("My plan (my-plan) running"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 of 3 days read"), std::string::npos);
    EXPECT_EQ(RunTool({"--data", db, "--plan-done", "2027-01-04"}).status, 2);  // past its last day
}

TEST(QueryToolStudy, StudyNotesComeFromMarkdownFilesAndGoBackToThem) {
    const std::string dir = Folder("journal");
    const std::string db = dir + "p.sqlite";
    Write(dir + "sermon.md", "Intro line\n\n# Grace upon grace\n\nSee Rom 8:28-39.\n\n<script>alert(1)</script>\n");
    auto r = RunTool({"--data", db, "--add-journal", dir + "sermon.md", "--format", "text", "journal:GRACE"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Grace upon grace"), std::string::npos) << r.out;
    r = RunTool({"--data", db, "study:1"});
    EXPECT_NE(r.out.find("<a href=\"Rom 8:28-39\">Rom 8:28-39</a>"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("<script"), std::string::npos);
    r = RunTool({"--data", db, "--format", "text", "note:Rom 8:30"});
    EXPECT_NE(r.out.find("Study notes citing Romans 8:30"), std::string::npos) << r.out;

    // Out to a file a note and in again: the same note, not a second one.
    ASSERT_EQ(RunTool({"--data", db, "--export-journal", dir + "out"}).status, 0);
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(dir + "out")) files.push_back(f.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().ends_with("-grace-upon-grace-1.md")) << files[0];
    r = RunTool({"--data", db, "--add-journal", files[0].string(), "--format", "text", "about:journal"});
    EXPECT_EQ(r.out.find("Grace upon grace"), r.out.rfind("Grace upon grace")) << r.out;
    // Into another database: the same title and text.
    r = RunTool({"--data", dir + "other.sqlite", "--add-journal", files[0].string(), "--format", "text", "study:1"});
    EXPECT_NE(r.out.find("Grace upon grace"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<script>alert(1)</script>"), std::string::npos);  // as text

    Write(dir + "empty.md", "");
    EXPECT_EQ(RunTool({"--data", db, "--add-journal", dir + "empty.md"}).status, 2);
    EXPECT_EQ(RunTool({"--data", db, "--add-journal", dir + "missing.md"}).status, 1);
}

}  // namespace
}  // namespace quillmere
