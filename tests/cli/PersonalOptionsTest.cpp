// quillmere-query's options on the reader's data, run as users run them:
// the actions, the pages after them, the round trip of export and import,
// and one clear line with a non-zero exit for every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ToolRun.h"

namespace quillmere {
namespace {

using test::RunTool;

// Wipes and remakes one test's folder under QUILLMERE_TEST_TMP and returns it with a trailing
// slash, so callers can append file names directly. Anything a previous run left there is gone.
std::string Folder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "query-personal" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// Reads the whole file as raw bytes, for byte-for-byte comparisons.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QueryToolPersonal, ActionsAreSavedAndShownInThePages) {
    const std::string db = Folder("actions") + "p.sqlite";
    // One run does every action and then shows a page. The note's text is the argument after its
    // reference, and the highlight's colour is given in capitals.
    auto r = RunTool({"--data", db, "--label", "Love <3", "--folder", "Gospels", "--add-bookmark", "jn 3:16",
                      "--add-bookmark", "ps 23", "--add-note", "Ps 23:1-2", "The LORD, see Jn 10:11", "--highlight", "ps 23:1", "GREEN",
                      "about:bookmarks"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The label is HTML-escaped and appears only on the first bookmark; the second shows none.
    EXPECT_NE(r.out.find("<a href=\"John 3:16\">John 3:16</a>: Love &lt;3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<li><a href=\"Psalms 23\">Psalms 23</a> <small>"), std::string::npos) << "no label of its own";
    // "notes:" with "lord" finds the note, although the note writes LORD in capitals.
    r = RunTool({"--data", db, "--format", "text", "notes:", "lord"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Psalms 23:1-2"), std::string::npos) << r.out;
    r = RunTool({"--data", db, "--format", "refs", "about:notes"});
    // In refs format the note's range Ps 23:1-2 becomes one line per verse.
    EXPECT_EQ(r.out, "Psalms 23:1\nPsalms 23:2\n");
    r = RunTool({"--data", db, "Ps 23:1"});
    // The highlight's background wraps the verse's note link.
    EXPECT_NE(r.out.find("<span style=\"background-color:#B9F6CA\"><a href=\"note:Psalms 23:1\""), std::string::npos)
        << r.out;
    // Colour "none" removes the highlight, and with no query the run prints nothing.
    r = RunTool({"--data", db, "--highlight", "ps 23:1", "none"});  // no query: nothing printed
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(RunTool({"--data", db, "Ps 23:1"}).out.find("background-color"), std::string::npos);
    // The delete link of the bookmarks page, run as a query.
    r = RunTool({"--data", db, "--format", "text", "bookmark:delete:1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("John 3:16"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Psalms 23"), std::string::npos) << r.out;
}

TEST(QueryToolPersonal, ExportAndImportGiveTheSameDataBack) {
    const std::string folder = Folder("round-trip");
    const std::string first = folder + "first.sqlite";
    // The label and the note text carry quotes, commas, newlines and a tab, so each export format
    // must escape them.
    ASSERT_EQ(RunTool({"--data", first, "--folder", "F", "--label", "l\"a,b\nel", "--add-bookmark", "Luke 6-7",
                       "--add-note", "Rom 8:28", "line 1\nline 2\t\"q\"", "--highlight", "Gen 1:1-3", "orange"})
                  .status,
              0);
    ASSERT_EQ(RunTool({"--data", first, "--export", folder + "all.json", "--export", folder + "all.md", "--export",
                       folder + "all.csv"})
                  .status,
              0);
    const std::string second = folder + "second.sqlite";
    auto r = RunTool({"--data", second, "--import", folder + "all.json", "--export", folder + "again.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Importing the JSON into a fresh database and exporting again must reproduce the file byte
    // for byte.
    EXPECT_EQ(Bytes(folder + "again.json"), Bytes(folder + "all.json"));
    EXPECT_NE(Bytes(folder + "all.md").find("> And we know that all things work together for good"),
              std::string::npos);
    // The CSV wraps the label in quotes and doubles its inner quote, keeping the comma and the
    // newline inside.
    EXPECT_NE(Bytes(folder + "all.csv").find("bookmark,Luke 6-7,F,\"l\"\"a,b\nel\""), std::string::npos);
}

TEST(QueryToolPersonal, EveryFailureExitsWithOneClearLine) {
    const std::string folder = Folder("failures");
    const std::string db = folder + "p.sqlite";
    // bad.json stops inside its notes array. purple.json has a valid first highlight and an
    // unknown colour in the second.
    std::ofstream(folder + "bad.json") << "{\"format\": \"quillmere-personal-data\", \"version\": 1, \"notes\": [";
    // a-file is an ordinary file, so a database path inside it cannot get its folder.
    std::ofstream(folder + "a-file") << "x";
    std::ofstream(folder + "purple.json") << "{\"format\": \"quillmere-personal-data\", \"version\": 1, "
                                             "\"highlights\": [{\"verse\": \"Jn 1:1\", \"colour\": \"Yellow\"}, "
                                             "{\"verse\": \"Jn 1:2\", \"colour\": \"purple\"}]}";
    // Status 2 rows are mistakes in the arguments, and status 1 rows are failures while running.
    // Only status 1 rows are held to exactly one newline on standard error, while standard output
    // must stay empty for every row.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--data", db, "--add-bookmark", "Hezekiah 1:1"}, 2, "\"Hezekiah 1:1\" names no verse"},
        {{"--data", db, "--highlight", "Jn 1:1", "purple"}, 2, "unknown highlight colour \"purple\""},
        {{"--data", db, "--add-note", "Jn 1:1", ""}, 2, "needs the text of the note"},
        {{"--data", db, "--export", folder + "out.txt"}, 2, "ends in .md, .csv or .json"},
        {{"--data", db, "--import", folder + "a.csv"}, 2, "only a .json file"},
        {{"--data", db, "--import", folder + "missing.json"}, 1, "cannot read"},
        {{"--data", db, "--import", folder + "bad.json"}, 1, "line 1: the data ends too early (nothing was imported)"},
        {{"--data", db, "--export", folder + "no/such/folder/x.json"}, 1, "cannot write"},
        {{"--data", db, "--import", folder + "purple.json"}, 1,
         "highlight 2 has the unknown colour \"purple\" (nothing was imported)"},
        {{"--data", folder + "a-file/p.sqlite", "--add-bookmark", "Jn 1:1"}, 1, "Could not create the folder"},
        {{"--data", db, "--add-bookmark"}, 2, "--add-bookmark needs a value"},
        {{"--data", db, "--add-note", "Jn 1:1"}, 2, "--add-note needs a value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        if (c.status == 1) {
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    // A failed action stops the rest: nothing after it is done.
    EXPECT_EQ(RunTool({"--data", db, "--add-bookmark", "Jn 1:1", "--highlight", "Jn 1:1", "purple", "--add-bookmark",
                       "Jn 1:2", "--export", folder + "after.json"})
                  .status,
              2);
    // The export after the failed highlight never ran.
    EXPECT_FALSE(std::filesystem::exists(folder + "after.json"));
    // After that run, the refs format prints nothing for about:bookmarks, while the HTML page
    // still names John 1:1.
    EXPECT_EQ(RunTool({"--data", db, "--format", "refs", "about:bookmarks"}).out, "");
    EXPECT_NE(RunTool({"--data", db, "about:bookmarks"}).out.find("John 1:1"), std::string::npos);
}

TEST(QueryToolPersonal, ADamagedDatabaseIsNamedLeftUntouchedAndItsBackupNamed) {
    const std::string folder = Folder("damaged");
    const std::string db = folder + "p.sqlite";
    ASSERT_EQ(RunTool({"--data", db, "--add-bookmark", "Jn 1:1"}).status, 0);  // closes with a backup
    // Overwrites the database with 3000 bytes that are not a database, leaving the earlier backup
    // beside it.
    std::ofstream(db, std::ios::binary | std::ios::trunc) << std::string(3000, '\x33');
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data", db, "John 3:16"}, {"--data", db, "--add-note", "Jn 1:1", "x"}}) {
        // Both a page and an action must fail with status 1, naming the database and the backup's
        // name up to its suffix, and must print nothing.
        const auto r = RunTool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("quillmere-query: The database of your bookmarks, notes and highlights " + db +
                             " is damaged; it was left untouched. The newest backup is " + db + ".backup-"),
                  std::string::npos)
            << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The damaged bytes are still exactly as they were written.
    EXPECT_EQ(Bytes(db), std::string(3000, '\x33'));
}

// Pages only read: where there is no database none is made (the tool's own
// default beside it included).
TEST(QueryToolPersonal, PagesWithoutADatabaseMakeNone) {
    const std::string folder = Folder("none");
    // The database path lies in a sub folder that does not exist. The page shows its empty state,
    // and the folder stays empty, so not even sub was made.
    const auto r = RunTool({"--data", folder + "sub/p.sqlite", "about:notes"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("No notes yet."), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    const std::filesystem::path beside =
        std::filesystem::path(QUILLMERE_QUERY_TOOL).parent_path() / "quillmere-personal.sqlite";
    // Checked only when nothing is there yet: a run without --data must leave that path missing.
    if (!std::filesystem::exists(beside)) {
        EXPECT_EQ(RunTool({"John 3:16"}).status, 0);
        EXPECT_FALSE(std::filesystem::exists(beside));
    }
}

// --sync once on each of two databases sharing a folder: each says what
// came in and went out, and the folder's machines are on about:sync; a
// missing folder or none named fails clearly.
TEST(QueryToolPersonal, SyncSaysWhatCameInAndWentOut) {
    const std::string folder = Folder("sync");
    std::filesystem::create_directories(folder + "shared");
    // The steps run in order on one shared folder. First a sends its note, then b takes it in and
    // sends a highlight, a takes the highlight, and a last sync of a finds nothing new.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* out;  // the line printed, or a part of standard error
    } steps[] = {
        {{"--data", folder + "a.sqlite", "--add-note", "Jn 3:16", "from a", "--sync", "--sync-folder", folder + "shared"},
         0, "synchronised with " "SHARED: out: 1 change\n"},
        {{"--data", folder + "b.sqlite", "--highlight", "Ps 23:1", "pink", "--sync", "--sync-folder", folder + "shared"},
         0, "synchronised with SHARED: in: 1 note; out: 1 change\n"},
        {{"--data", folder + "a.sqlite", "--sync", "--sync-folder", folder + "shared"}, 0,
         "synchronised with SHARED: in: 1 highlight\n"},
        {{"--data", folder + "a.sqlite", "--sync", "--sync-folder", folder + "shared"}, 0,
         "synchronised with SHARED: nothing new\n"},
        {{"--data", folder + "a.sqlite", "--sync", "--sync-folder", folder + "missing"}, 1, "cannot be found"},
        {{"--data", folder + "a.sqlite", "--sync"}, 2, "--sync needs a folder"},
    };
    for (const auto& step : steps) {
        const auto r = RunTool(step.args);
        EXPECT_EQ(r.status, step.status) << r.err;
        std::string expected = step.out;
        // The six letters of SHARED are replaced by the shared folder's path before comparing.
        if (const auto at = expected.find("SHARED"); at != std::string::npos) expected.replace(at, 6, folder + "shared");
        // A successful step must print exactly the expected line; a failing one need only have the
        // text somewhere in standard error.
        if (step.status == 0)
            EXPECT_EQ(r.out, expected) << r.err;
        else
            EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
    }
    // b's sync page marks its own machine and reports the one note it brought in.
    const auto page = RunTool({"--data", folder + "b.sqlite", "--format", "text", "about:sync"});
    EXPECT_NE(page.out.find("(this machine)"), std::string::npos) << page.out;
    EXPECT_NE(page.out.find("last brought 1 note"), std::string::npos) << page.out;
    // Without sync the notes page carries no sync line.
    const auto plain = RunTool({"--data", folder + "c.sqlite", "--add-note", "Jn 1:1", "n", "--format", "text", "about:notes"});
    EXPECT_EQ(plain.out.find("synchronised"), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace quillmere
