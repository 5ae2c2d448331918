// Input of any shape gives a page or a clear result, in bounded memory:
// the tool is run as users run it, and its peak memory is measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "render/Page.h"
#include "ToolRun.h"

namespace quillmere::test {
namespace {

// Peak memory allowed for any query of up to 1 MB.
constexpr long MemoryBoundKiB = 200 * 1024;

// Counts newline characters, so each line of output that ends in a newline counts once.
int Lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Options come first, then the arguments that QueryArguments makes of the query.
std::vector<std::string> Args(std::initializer_list<std::string> options, const std::string& query) {
    std::vector<std::string> args(options);
    for (std::string& a : QueryArguments(query)) args.push_back(std::move(a));
    return args;
}

// The peak is compared only where MemoryIsMeasurable is true; elsewhere it is not checked at all.
void ExpectBoundedMemory(const ToolRun& r) {
    if (MemoryIsMeasurable) {
        EXPECT_LT(r.maxResidentKiB, MemoryBoundKiB);
    }
}

// Declared here so that RunQuery, above its definition, can write the query file.
std::filesystem::path TempFolder();

// Runs the tool on a query given as arguments. Windows passes a program at
// most 32,767 characters of command line: there a longer query goes in
// through standard input, as a script on Windows hands it over.
ToolRun RunQuery(std::initializer_list<std::string> options, const std::string& query) {
#ifdef _WIN32
    // A query longer than half of MaxCommandLine is written to a file named by its size. It is
    // passed with "-" as the last argument, so the query's bytes arrive on standard input.
    if (query.size() > MaxCommandLine / 2) {
        const auto file = TempFolder() / ("query-" + std::to_string(query.size()));
        std::ofstream(file, std::ios::binary).write(query.data(), static_cast<std::streamsize>(query.size()));
        std::vector<std::string> args(options);
        args.push_back("-");
        return RunToolWithInputFile(args, file.string());
    }
#endif
    return RunTool(Args(options, query));
}

// Builds head followed by n copies of item with one reservation; Repeated("Luke 1", ", 1", 2)
// gives "Luke 1, 1, 1".
std::string Repeated(const std::string& head, const std::string& item, int n) {
    std::string q = head;
    q.reserve(head.size() + item.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) q += item;
    return q;
}

std::filesystem::path TempFolder() {
    const auto dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "hostile";
    std::filesystem::create_directories(dir);
    return dir;
}

// Each ", 1" names Luke 1 again, so 40,000 items come to 3.2 million verses at 80 each. The refs
// output must hold more than 8,000 lines yet fewer than 800,000, and standard error carries only
// the left-out line.
TEST(HostileInput, ListOfWholeChaptersIsCutWithALine) {
    // 40,000 times the whole of Luke 1 (3.2 million verses) in 120 KB.
    const std::string q = Repeated("Luke 1", ", 1", 40000);
    const ToolRun refs = RunQuery({"--format", "refs"}, q);
    EXPECT_EQ(refs.status, 0);
    EXPECT_GT(Lines(refs.out), 80 * 100);
    EXPECT_LT(Lines(refs.out), 3'200'000 / 4);
    EXPECT_TRUE(refs.out.starts_with("Luke 1:1\nLuke 1:2\n"));
    EXPECT_EQ(refs.err, "quillmere-query: " + std::string(LeftOutLine) + "\n");
    ExpectBoundedMemory(refs);

    // The text format puts that same line at the very end of standard output instead.
    const ToolRun text = RunQuery({"--format", "text"}, q);
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.ends_with("\n" + std::string(LeftOutLine) + "\n")) << text.out.substr(text.out.size() - 300);
    ExpectBoundedMemory(text);
}

// A row with verses -1 skips the refs run. An empty onPage matches any output, because find of an
// empty string returns 0.
TEST(HostileInput, QueriesOfOneMegabyte) {
    const struct {
        const char* name;
        std::string query;
        int verses;  // -1: not checked
        const char* onPage;
    } rows[] = {
        {"whole chapters", Repeated("Ps 1", ",1", 500'000), -1, "left out"},
        {"verses that do not exist", Repeated("Ps 999:1", ",1", 500'000), 0, "No verses found for Psalms 999:1"},
        {"unknown books", Repeated("John 1", ";zz 1", 200'000), 51, "No verses found for zz 1"},
        {"one long phrase", "\"" + Repeated("", "the ", 250'000) + "\"", 0, "No matches"},
        {"words", Repeated("", "love god the ", 80'000), 72, ""},
        {"related: and a list", Repeated("related:John 3:16", ",16", 330'000), 0, "No cross references found"},
        {"printable bytes", Repeated("", "a(b)c:1;2,3-x\"y'z!@#$%^&*", 40'000), -1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // ASSERT stops the whole loop if a row's query comes out shorter than about a megabyte.
        ASSERT_GE(row.query.size(), 990'000u);
        const ToolRun r = RunQuery({"--format", "text"}, row.query);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(row.onPage), std::string::npos);
        ExpectBoundedMemory(r);
        if (row.verses >= 0) {
            const ToolRun refs = RunQuery({"--format", "refs"}, row.query);
            EXPECT_EQ(Lines(refs.out), row.verses);
        }
    }
}

TEST(HostileInput, ManyItemsQuotesAndTokens) {
    // A list of 10,000 references: every one is shown, in order.
    std::string list;
    // Cycles through John 3:1 to 3:36, each item ending in a semicolon; the first two lines show
    // that the order is kept.
    for (int i = 0; i < 10'000; ++i) list += "John 3:" + std::to_string(1 + i % 36) + ";";
    const ToolRun many = RunQuery({"--format", "refs"}, list);
    EXPECT_EQ(Lines(many.out), 10'000);
    EXPECT_TRUE(many.out.starts_with("John 3:1\nJohn 3:2\n"));

    const ToolRun quotes = RunQuery({"--format", "text"}, std::string(10'000, '"'));
    EXPECT_EQ(quotes.status, 0);
    EXPECT_TRUE(quotes.out.ends_with("No matches\n")) << quotes.out.substr(0, 100);

    // 60 tokens: those past the fiftieth are not read.
    const ToolRun sixty = RunQuery({"--format", "refs"}, Repeated("", "love ", 60));
    const ToolRun one = RunQuery({"--format", "refs"}, "love");
    EXPECT_EQ(sixty.out, one.out);
    EXPECT_EQ(Lines(one.out), 415);

    // "related:" and 100,000 references: one reference that names nothing.
    std::string related = "related:";
    // The list, repeated 100,000 times, must come back as one reference that names nothing, shown
    // lower-cased and without spaces.
    for (int i = 0; i < 100'000; ++i) related += "John 3:16;";
    const ToolRun r = RunQuery({"--format", "text"}, related);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("No cross references found for john3:16;john3:16;"), std::string::npos);
    ExpectBoundedMemory(r);
}

TEST(HostileInput, BinarySettingsFileOfTenMegabytes) {
    const auto file = TempFolder() / "binary.ini";
    {
        // With the fixed seed 7, every run writes the same 10 MiB of bytes (10 << 20).
        std::mt19937 random(7);
        std::string junk(10u << 20, '\0');
        for (char& c : junk) c = static_cast<char>(random());
        std::ofstream(file, std::ios::binary) << junk;
    }
    // Despite that settings file, the tool still exits 0 with the one reference.
    const ToolRun r = RunTool({"--settings", file.string(), "--format", "refs", "John 3:16"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "John 3:16\n");
    ExpectBoundedMemory(r);
    std::filesystem::remove(file);
}

TEST(HostileInput, ParallelBiblesOfRandomBytesAndOfOneHugeLine) {
    const auto random100 = TempFolder() / "random.qmpar";
    const auto oneLine = TempFolder() / "one-line.qmpar";
    {
        std::mt19937_64 random(11);
        // 1 << 17 words of 8 bytes make one MiB, so 100 blocks give a 100 MiB file.
        std::vector<std::uint64_t> block(1u << 17);  // 1 MiB
        std::ofstream out(random100, std::ios::binary);
        for (int mib = 0; mib < 100; ++mib) {
            for (auto& word : block) word = random();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
        std::ofstream line(oneLine, std::ios::binary);
        // The second file is one line: a verse reference followed by 50 MiB of one letter.
        line << "Genesis 1:1 " << std::string(50u << 20, 'a') << '\n';
    }
    for (const auto& file : {random100, oneLine}) {
        SCOPED_TRACE(file.filename().string());
        const std::string set = "parallelbible=" + file.string();
        const ToolRun page = RunTool({"--set", set, "--format", "html", "Genesis 1:1-3"});
        EXPECT_EQ(page.status, 0);
        // With either file, the English text is still shown with a parallel cell after it, and the
        // search still finds Genesis 1:1 first.
        EXPECT_NE(page.out.find("In the beginning God created the heaven and the earth.</td><td valign=\"top\" dir=\"auto\""),
                  std::string::npos);
        ExpectBoundedMemory(page);
        const ToolRun search = RunTool({"--set", set, "--format", "refs", "beginning"});
        EXPECT_EQ(search.status, 0);
        EXPECT_TRUE(search.out.starts_with("Genesis 1:1\n"));
        ExpectBoundedMemory(search);
    }
    const ToolRun line = RunTool({"--set", "parallelbible=" + oneLine.string(), "--format", "html", "Genesis 1:1"});
    // The page for a single verse taken from the huge line stays under 1 MiB.
    EXPECT_LT(line.out.size(), 1u << 20) << "a parallel line is kept up to its limit";
    std::filesystem::remove(random100);
    std::filesystem::remove(oneLine);
}

}  // namespace
}  // namespace quillmere::test
