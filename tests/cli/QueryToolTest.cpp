/*
 * End-to-end tests that run the query tool as a separate program and compare its exit status and
 * standard output with exact pages, reference lists and plain text, plus two direct checks of the
 * PageToText and VerseReferenceLines helpers. On POSIX, Tool hands the arguments to the shell
 * through popen and throws standard error away. On Windows, ShellWords splits them first and
 * test::RunToolWithInputFile starts the tool. ToolWithInput first writes the bytes for standard
 * input to a file with InputFile and then feeds that file to the tool, so every test goes through
 * Tool or ToolWithInput.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include "tests/cli/ToolRun.h"
#else
#include <sys/wait.h>
#endif

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Version.h"
#include "cli/PageText.h"
#include "data/VerseStore.h"

namespace quillmere {
namespace {

// Outcome of one run: status stays -1 when the tool could not be started or did not exit normally,
// and out holds standard output only.
struct Result {
    int status = -1;
    std::string out;
};

// A file holding the bytes of input, for the tool's standard input.
std::filesystem::path InputFile(std::string_view input) {
    // Every test in this file shares this folder.
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "query-tool";
    std::filesystem::create_directories(dir);
    // One file per test and call: the test cases run in parallel.
    static int calls = 0;
    // The test name keeps files of different test processes apart. The static counter is shared by
    // all tests in one process, so the third call overall gives "...-3" whichever test makes it.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const auto file = dir / ("standard-input-" + test + "-" + std::to_string(++calls));
    // Binary mode keeps CR LF, NUL and high bytes unchanged. The temporary stream is closed before
    // the path is returned, so the file is complete when the tool reads it.
    std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    return file;
}

#ifdef _WIN32

// Windows has no shell to take the arguments as the tests write them: they
// are split here as a POSIX shell splits them (blanks apart, single quotes
// around a word that holds blanks).
std::vector<std::string> ShellWords(const std::string& args) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const char c = args[i];
        if (c == '\'') {
            // An unmatched quote leaves end at npos: the substring then takes the rest of args and
            // i jumps to the end, ending the loop. Example: a'b c' gives the one word "ab c", and
            // '' gives an empty word because inWord is set.
            const std::size_t end = args.find('\'', i + 1);
            word += args.substr(i + 1, end - i - 1);
            inWord = true;
            i = end == std::string::npos ? args.size() : end;
        } else if (c == ' ') {
            // Only a started word is pushed, so runs of blanks give no empty words.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// Every run of these tests only reads, and prints a page or a message. Now
// and then Wine starts a program that prints nothing at all (about once in
// a few hundred starts on a loaded machine): such a run is made once more.
Result Run(const std::string& args, const std::string& inputFile) {
    test::ToolRun run = test::RunToolWithInputFile(ShellWords(args), inputFile);
    // Only a run with empty output and empty error is retried, and only once; a second empty run
    // is returned as it is.
    if (run.out.empty() && run.err.empty()) run = test::RunToolWithInputFile(ShellWords(args), inputFile);
    return {run.status, run.out};
}

// An empty file name makes the runner use NUL, so standard input is empty.
Result Tool(const std::string& args) { return Run(args, ""); }

Result ToolWithInput(const std::string& args, std::string_view input) { return Run(args, InputFile(input).string()); }

#else

// Runs the tool with the given arguments (already shell-quoted).
Result Tool(const std::string& args) {
    // The arguments pass through the shell unchanged, which is why the tests quote them. Standard
    // error goes to /dev/null, so out never holds error text.
    const std::string command = std::string(QUILLMERE_QUERY_TOOL) + " " + args + " 2>/dev/null";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, the result keeps status -1 and empty output.
    if (!pipe) return r;
    std::array<char, 65536> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    // A tool killed by a signal gives -1, never a made-up exit code.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs the tool with the bytes of input on its standard input.
Result ToolWithInput(const std::string& args, std::string_view input) {
    // The file reaches standard input by shell redirection, not by an argument.
    return Tool(args + " < " + InputFile(input).string());
}

#endif

// Counts LF bytes only: "" gives 0, and a last line without LF is not counted.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(QueryTool, PrintsThePageTheViewReceives) {
    const Result r = Tool("'John 3:16'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "<body text=#000000 link=#000000><table cellpadding=15><tr><td><span style='color:#FF9900;'><h1>John "
              "3:16</h1></span>\"For God so loved the world, that he gave his only begotten Son, that whosoever "
              "believeth in him should not perish, but have everlasting life.\" (<a href=\"John 3\">John</a> <a "
              "href=\"related:John 3:16\">3:16</a>)<br><br>\n");
}

// verses -1 skips the count check. first "" expects empty output, since substr(0, npos) of "" is
// "".
TEST(QueryTool, ReferenceListsMatchTheSearchCounts) {
    const struct {
        const char* args;
        int verses;
        const char* first;
    } rows[] = {
        {"--format refs love", 415, "Genesis 22:2"},
        {"--format refs --set extensivesearch=false love", 281, "Genesis 27:4"},
        {"--format refs --set extensivesearch=false love joy", 8, "Psalms 5:11"},
        {"--format refs --set extensivesearch=false '\"in the beginning\"'", 17, "Genesis 1:1"},
        {"--format refs --set extensivesearch=false scope:minor the", 920, "Hosea 1:1"},
        {"--format refs scope:minor the", 921, "Hosea 1:1"},  // "thing" is a form of "the"
        {"--format refs 'Jn 3:15-17'", 3, "John 3:15"},
        {"--format refs Luke6-7", 99, "Luke 6:1"},
        {"--format refs xyzzy", 0, ""},
        {"--format refs 'related:John 3:16'", -1, "John 3:16"},
    };
    for (const auto& row : rows) {
        const Result r = Tool(row.args);
        EXPECT_EQ(r.status, 0) << row.args;
        if (row.verses >= 0) {
            EXPECT_EQ(Lines(r.out), row.verses) << row.args;
        }
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), row.first) << row.args;
    }
}

TEST(QueryTool, TextFormat) {
    // The first line repeats the query as typed, "Jn 3:15-17", before the resolved range and its
    // verses.
    const Result r = Tool("--format text --set formattype=0 'Jn 3:15-17'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Jn 3:15-17\n"
              "John 3:15-17 - 3:15 That whosoever believeth in him should not perish, but have eternal life.\n"
              "16 For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
              "should not perish, but have everlasting life.\n"
              "17 For God sent not his Son into the world to condemn the world; but that the world through him might "
              "be saved.\n");
    const Result psalm = Tool("--format text 'Ps 3:1'");
    EXPECT_NE(psalm.out.find("\"<<A Psalm of David, when he fled from Absalom his son.>> LORD,"), std::string::npos)
        << psalm.out;
}

TEST(QueryTool, SettingsAndErrors) {
    // Exit 2 marks usage errors: unknown options, formats or settings, or no query.
    EXPECT_EQ(Tool("--help").status, 0);
    EXPECT_NE(Tool("--help").out.find("--format"), std::string::npos);
    EXPECT_EQ(Tool("--frobnicate love").status, 2);
    EXPECT_EQ(Tool("--format pdf love").status, 2);
    EXPECT_EQ(Tool("").status, 2);
    EXPECT_EQ(Tool("--set nonsense love").status, 2);
    EXPECT_EQ(Tool("--set colour=red love").status, 2);
    // A settings file that cannot be read gives 1, not 2.
    EXPECT_EQ(Tool("--settings /nonexistent/QuillmereGUI.ini love").status, 1);
    // These two lines check that the brackets setting decides whether the bracketed italic words
    // appear.
    EXPECT_EQ(Tool("--set brackets=false 'Genesis 1:2'").out.find("[<i>was</i>]"), std::string::npos);
    EXPECT_NE(Tool("'Genesis 1:2'").out.find("[<i>was</i>]"), std::string::npos);

    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "query-tool";
    std::filesystem::create_directories(dir);
    const auto ini = dir / "QuillmereGUI.ini";
    // The file mixes a ';' comment line with CR LF endings. The fontcolor value must then reach
    // both the text and link attributes.
    std::ofstream(ini, std::ios::binary) << ";comment\r\nformattype=0\r\nfontcolor=#112233\r\n";
    const Result r = Tool("--settings " + ini.string() + " 'John 3:16'");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("<body text=#112233 link=#112233><table cellpadding=15><tr><td><span ><h1>"))
        << r.out.substr(0, 120);
    // With formattype=0 the reference links come before the verse text.
    EXPECT_NE(r.out.find("<a href=\"John 3\">John</a> <a href=\"related:John 3:16\">3:16</a> For God"), std::string::npos);

    // view: and about:settings print no page: standard output stays empty.
    for (const char* command : {"view:720p", "about:settings"}) {
        for (const char* format : {"html", "refs", "text"}) {
            const Result c = Tool(std::string("--format ") + format + " " + command);
            EXPECT_EQ(c.status, 0) << command << " " << format;
            EXPECT_EQ(c.out, "") << command << " " << format;
        }
    }
}

TEST(QueryTool, Version) {
    const Result r = Tool("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "quillmere-query " + std::string(QuillmereVersion) + "\n");
    // --version prints the same line even when a query follows.
    EXPECT_EQ(Tool("--version 'John 3:16'").out, r.out);
}

TEST(QueryTool, QueryFromStandardInput) {
    // The page built from the argument is the reference that every stdin variant must match.
    const std::string page = Tool("'John 3:16'").out;
    ASSERT_NE(page.find("For God so loved"), std::string::npos);
    // One final line break is dropped, LF or CR LF.
    for (const char* input : {"John 3:16", "John 3:16\n", "John 3:16\r\n"}) {
        const Result r = ToolWithInput("-", input);
        EXPECT_EQ(r.status, 0) << input;
        EXPECT_EQ(r.out, page) << input;
    }
    // "--" ends the options, yet a "-" after it still means standard input.
    EXPECT_EQ(ToolWithInput("-- -", "John 3:16\n").out, page);
    EXPECT_EQ(ToolWithInput("--format refs -", "love joy\n").out, Tool("--format refs love joy").out);

    // A list far longer than one command-line argument may be (128 KiB):
    // every verse of the Bible, in reverse order.
    std::string everyVerse;
    // VerseIndex is signed, so the loop stops once v reaches -1. The list comes out from the last
    // verse to the first, each reference ending in ';'.
    for (VerseIndex v = VerseCount - 1; v >= 0; --v) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        everyVerse += std::string(a.book) + ' ' + std::string(a.chapter) + ':' + std::string(a.verse) + ';';
    }
    // 256 KiB, twice the limit of one argument, so only standard input can carry it.
    ASSERT_GT(everyVerse.size(), 256u << 10);
    const Result all = ToolWithInput("--format refs -", everyVerse + "\n");
    EXPECT_EQ(all.status, 0);
    // One line per verse, in input order, hence Revelation first.
    EXPECT_EQ(Lines(all.out), VerseCount);
    EXPECT_TRUE(all.out.starts_with("Revelation 22:21\nRevelation 22:20\n")) << all.out.substr(0, 60);
    EXPECT_TRUE(all.out.ends_with("Genesis 1:2\nGenesis 1:1\n"));
}

TEST(QueryTool, StandardInputErrorsAndJunk) {
    // "-" stands alone.
    EXPECT_EQ(ToolWithInput("love -", "joy").status, 2);
    EXPECT_EQ(ToolWithInput("- -", "joy").status, 2);
    // Endless input is cut off with an error instead of filling the memory.
    EXPECT_EQ(ToolWithInput("-", std::string((16u << 20) + 1, 'a')).status, 2);
    EXPECT_EQ(ToolWithInput("--format refs -", std::string(16u << 20, 'a')).status, 0);

    // Any bytes at all give a page, or none, and exit 0.
    std::string everyByte;
    // 4 × 256 = 1024 bytes, each byte value four times.
    for (int repeat = 0; repeat < 4; ++repeat) {
        for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    }
    std::string pseudoRandom;
    for (std::uint32_t x = 12345, i = 0; i < 200000; ++i) {
        // A linear congruential step with a fixed seed, so the 200000 bytes, each the top byte of
        // the state, are the same every run.
        x = x * 1103515245u + 12345u;
        pseudoRandom += static_cast<char>(x >> 24);
    }
    const std::string inputs[] = {
        "",
        "\n",
        std::string(5000, '\0'),
        everyByte,
        pseudoRandom,
        std::string("John 3:16\0;Gen 1:1", 19),
        "related:\xff\xfe;;;,,,:::---",
        "John 3:16\nJohn 3:17\n",
    };
    // 8 inputs × 3 formats = 24 runs. Only the exit status is checked, since any page or none is
    // allowed.
    for (const std::string& input : inputs) {
        for (const char* format : {"html", "refs", "text"}) {
            EXPECT_EQ(ToolWithInput(std::string("--format ") + format + " -", input).status, 0)
                << format << " " << input.size() << " bytes";
        }
    }
}

TEST(QueryTool, HelpNamesTheExitStatuses) {
    const std::string help = Tool("--help").out;
    // Each piece names one exit status in the help text.
    for (const char* piece : {"Exit status: 0 ", ", 1 when", ", 2 for"}) EXPECT_NE(help.find(piece), std::string::npos) << piece;
}

TEST(QueryTool, ParallelBibleFromTheCommandLine) {
    // A made-up parallel file: the built-in verses under other book names,
    // CR LF lines, one verse changed.
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "query-tool";
    std::filesystem::create_directories(dir);
    const auto file = dir / "made-up.qmpar";
    {
        std::ofstream out(file, std::ios::binary);
        // The loop reads BookFirstVerseTable[b + 1] as the end of book b, so the table is read up
        // to index BookCount. Books are named "Liber 1" onwards.
        for (int b = 0; b < BookCount; ++b) {
            for (VerseIndex v = BookFirstVerseTable[b]; v < BookFirstVerseTable[b + 1]; ++v) {
                const VerseAddress a = SplitVerseString(VerseTable[v]);
                out << "Liber " << b + 1 << ' ' << a.chapter << ':' << a.verse << ' '
                    << (v == 0 ? std::string("In principio zzyzx") : std::string(a.text)) << "\r\n";
            }
        }
    }
    const std::string set = "--set parallelbible=" + file.string() + " ";
    const Result found = Tool(set + "--set extensivesearch=false --format refs zzyzx");
    // A match in the parallel text is reported under the built-in book name.
    EXPECT_EQ(found.out, "Genesis 1:1\n");
    const Result page = Tool(set + "'Genesis 1:1'");
    // The CR before the cell end comes from the file's CR LF lines.
    EXPECT_NE(page.out.find("<td valign=\"top\"><a href=\"Genesis 1\">Genesis</a> <a href=\"related:Genesis 1:1\">1:1</a> In the "
                            "beginning God created the heaven and the earth.</td><td valign=\"top\" dir=\"auto\" "
                            "style=\"font-family:'Georgia','Noto Serif','DejaVu Serif','Times New Roman',serif\">"
                            "<a href=\"Genesis "
                            "1\">Liber 1</a> <a href=\"related:Genesis 1:1\">1:1</a> In principio zzyzx\r</td></tr><tr>"),
              std::string::npos)
        << page.out;
    const Result text = Tool(set + "--format text 'Genesis 1:1'");
    // The text format joins the two columns with " | ".
    EXPECT_NE(text.out.find("Genesis 1:1 In the beginning God created the heaven and the earth. | Liber 1 1:1 In principio zzyzx"),
              std::string::npos)
        << text.out;
    // A parallel file that is not there: the page is the plain one.
    const Result missing = Tool("--set parallelbible=" + (dir / "missing.qmpar").string() + " 'Genesis 1:1'");
    // A parallel file that does not exist is passed over: no second column appears. The exit
    // status is not checked.
    EXPECT_EQ(missing.out.find("valign"), std::string::npos);
}

TEST(PageText, TagsEntitiesAndColumns) {
    // Headings and <br> become line breaks, numeric and &amp; entities are decoded, and a doubled
    // <br> at the end gives a single LF.
    EXPECT_EQ(PageToText("<span style='x'><h1>T</h1></span>a &#60;b&#62; &amp; c<br>d<br><br>"), "T\na <b> & c\nd\n");
    EXPECT_EQ(PageToText("<td valign=\"top\">left</td><td valign=\"top\">right</td></tr><tr>"), "left | right\n");
    EXPECT_EQ(PageToText(""), "");
    // An unclosed tag is dropped with the rest of the text after it.
    EXPECT_EQ(PageToText("broken <tag without end"), "broken\n");
    // A verse link that opens a list item stays on the item's line.
    EXPECT_EQ(PageToText(R"(<ul><li><a href="related:jn 3:16">related:jn 3:16</a><br>View</li></ul>)"),
              "- related:jn 3:16\nView\n");
    // Indices outside the verse table (-1, 99999) are skipped; 0 and 31101 are the first and last
    // verse.
    EXPECT_EQ(VerseReferenceLines({0, 31101, -1, 99999}), "Genesis 1:1\nRevelation 22:21\n");
}

// The word-study page and the original-word options in every format.
TEST(QueryTool, OriginalWordPages) {
    // The word number matches without regard to case, since g3439 below gives the same page.
    const Result refs = Tool("--format refs G3439");
    EXPECT_EQ(refs.status, 0);
    EXPECT_EQ(refs.out, "Luke 7:12\nLuke 8:42\nLuke 9:38\nJohn 1:14\nJohn 1:18\nJohn 3:16\nJohn 3:18\nHebrews 11:17\n"
                        "1 John 4:9\n");
    const Result text = Tool("--format text g3439");
    EXPECT_NE(text.out.find("G3439\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Translated in the KJV as begotten (4), only (2)"), std::string::npos) << text.out;
    // 9 verses = Luke 3 + John 4 + Hebrews 1 + 1 John 1, which matches the reference list above.
    EXPECT_NE(text.out.find("9 verses in these books\nLuke 3; John 4; Hebrews 1; 1 John 1\n"), std::string::npos) << text.out;
    // With both options on, words carry number links and the spoken words are coloured.
    const Result html = Tool("--set shownumbers=true --set redletters=true 'John 3:16'");
    EXPECT_NE(html.out.find("<span style='color:#CC0000;'>For<sup><small><a href=\"G1063\">G1063</a>"), std::string::npos)
        << html.out;
}

}  // namespace
}  // namespace quillmere
