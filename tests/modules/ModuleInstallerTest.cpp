// Installing from a module repository served over HTTP by a small server
// of the test's own, made from installed modules: refresh, install, remove,
// a download cut half-way, a repository that answers nonsense.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "ModuleFixture.h"
#include "modules/ModuleInstaller.h"

namespace quillmere::test {
namespace {

// The repository server, stopped when the test ends.
class RepositoryServer {
public:
    // Starts the Python server script as a child process and learns its port from the first line
    // the child writes to standard output. If the pipe cannot be made, port_ stays 0 and pid_
    // stays -1, so Running() is false and the destructor kills nothing.
    RepositoryServer(const fs::path& root, const char* mode) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        // In the child, standard output is redirected to the pipe's write end so the parent can
        // read the port. If exec fails, _exit(127) keeps the child from running on into test code.
        if (pid_ == 0) {
            // A group of its own: stopping it stops whatever a python3
            // wrapper started.
            ::setpgid(0, 0);
            // A test that dies takes its server along.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execlp("python3", "python3", QUILLMERE_REPOSITORY_SERVER, root.c_str(), mode, nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // Reads one byte at a time until a newline, end of file or 31 bytes. The zeroed buffer
        // keeps the result terminated; for example, "8123\n" leaves got at 4 and the buffer
        // holding "8123".
        char line[32] = {};
        std::size_t got = 0;
        while (got < sizeof line - 1) {
            const ssize_t n = ::read(out[0], line + got, 1);
            if (n <= 0 || line[got] == '\n') break;
            ++got;
        }
        ::close(out[0]);
        // If the server exits before writing anything, the buffer stays empty and atoi gives 0,
        // which marks the server as not running.
        port_ = std::atoi(line);
    }
    // Only the parent with a forked child gets here. The negative pid addresses the child's own
    // process group, and waitpid reaps the child so no zombie is left.
    ~RepositoryServer() {
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/repo"; }
    bool Running() const { return port_ > 0; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Everything in the user's module folder, as relative paths.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    // Directories are skipped and paths are made relative and sorted, so comparisons do not depend
    // on the iterator's order. A missing folder gives an empty list.
    std::vector<std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory()) files.push_back(fs::relative(e.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

class ModuleInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp skips the test body as well when either module is missing.
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "mhcc.conf");
        root_ = FreshFolder("installer");
        // The repository: the modules' configurations in mods.d and as
        // mods.d.tar.gz, their data copied.
        const fs::path repo = root_ / "served/repo";
        AddSystemModule(repo, "spaRV1909eb.conf", true);
        AddSystemModule(repo, "mhcc.conf", true);
        // Archiving with -C repo puts mods.d/... at the archive's top level, beside the plain
        // mods.d folder.
        const std::string tar = "tar -czf '" + (repo / "mods.d.tar.gz").string() + "' -C '" + repo.string() + "' mods.d";
        ASSERT_EQ(std::system(tar.c_str()), 0);
        home_ = root_ / "home";
        // The library's system folder starts empty, so every installed module ends up under
        // home_/.sword.
        UseModuleFolders(root_ / "system", home_);
    }

    // Each server is kept in servers_ so it runs until the test ends or the vector is cleared. The
    // result is AddRepository's message, empty on success.
    std::string AddServed(const char* mode, const char* name = "Local") {
        servers_.push_back(std::make_unique<RepositoryServer>(root_ / "served", mode));
        if (!servers_.back()->Running()) return "the server did not start";
        return AddRepository(name, servers_.back()->Address());
    }

    fs::path UserModules() const { return home_ / ".sword"; }

    // The files of the user's module folder that are modules (the install
    // manager's own folder aside).
    std::vector<std::string> InstalledFiles() const {
        std::vector<std::string> files;
        for (const std::string& f : FilesUnder(UserModules()))
            if (!f.starts_with("InstallMgr/")) files.push_back(f);
        return files;
    }

    fs::path root_, home_;
    std::vector<std::unique_ptr<RepositoryServer>> servers_;
    // Passed wherever a cancel flag is required; it stays false, so nothing is cancelled.
    const std::atomic<bool> noCancel_{false};
    std::vector<std::string> messages_;
    // Records every progress message and ignores the fraction; RefreshInstallAndRemove only checks
    // that some message arrived.
    InstallProgress progress_ = [this](double, std::string_view m) { messages_.emplace_back(m); };
};

TEST_F(ModuleInstallerTest, RefreshInstallAndRemove) {
    // Before any action the public repository is only shown, nothing written.
    const std::vector<Repository> before = Repositories();
    // The built-in repository is listed without being refreshed, and listing it creates no user
    // folder.
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].name, "CrossWire");
    EXPECT_FALSE(before[0].refreshed);
    EXPECT_FALSE(fs::exists(UserModules()));

    ASSERT_EQ(AddServed("normal"), "");
    EXPECT_NE(AddRepository("Local", "http://elsewhere/x"), "") << "a second repository of the same name";
    EXPECT_TRUE(RepositoryModules("Local").empty()) << "nothing is known before a refresh";
    ASSERT_EQ(RefreshRepository("Local", progress_, noCancel_), "");
    std::vector<std::string> offered;
    for (const ModuleInfo& m : RepositoryModules("Local")) offered.push_back(m.name);
    EXPECT_EQ(offered, (std::vector<std::string>{"MHCC", "spaRV1909eb"}));

    ASSERT_EQ(InstallModule("Local", "spaRV1909eb", progress_, noCancel_), "");
    EXPECT_FALSE(messages_.empty()) << "progress is reported";
    const auto installed = FindModule("spaRV1909eb");
    ASSERT_TRUE(installed);
    EXPECT_TRUE(installed->inUserFolder);
    EXPECT_EQ(ReadBibleModule("spaRV1909eb").lines.size(), static_cast<std::size_t>(VerseCount));
    const std::vector<std::string> files = InstalledFiles();
    // Exactly one configuration is installed, and no top-level entry begins with a dot.
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("mods.d/"); }), 1);
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.starts_with("."); }), 0)
        << "no staging folder is left";

    EXPECT_NE(InstallModule("Local", "NoSuchModule", progress_, noCancel_), "");
    ASSERT_EQ(RemoveModule("spaRV1909eb"), "");
    EXPECT_FALSE(FindModule("spaRV1909eb"));
    EXPECT_EQ(InstalledFiles(), std::vector<std::string>{});
    EXPECT_NE(RemoveModule("spaRV1909eb"), "") << "removing again says it is not installed";
}

// Refreshing through "Local" first means the later "Cut" repository is read from the same served
// files.
TEST_F(ModuleInstallerTest, ADownloadCutHalfWayLeavesNothingBehind) {
    ASSERT_EQ(AddServed("normal"), "");
    ASSERT_EQ(RefreshRepository("Local", progress_, noCancel_), "");
    // The same repository, now cutting every module file in half.
    servers_.clear();
    ASSERT_EQ(AddServed("cut", "Cut"), "");
    ASSERT_EQ(RefreshRepository("Cut", progress_, noCancel_), "");
    const InstallError error = InstallModule("Cut", "MHCC", progress_, noCancel_);
    EXPECT_NE(error, "");
    EXPECT_FALSE(FindModule("MHCC"));
    EXPECT_EQ(InstalledFiles(), std::vector<std::string>{});
}

TEST_F(ModuleInstallerTest, ACancelledDownloadLeavesNothingBehind) {
    ASSERT_EQ(AddServed("normal"), "");
    ASSERT_EQ(RefreshRepository("Local", progress_, noCancel_), "");
    // The flag is already set before the install starts, so the exact cancellation message is
    // expected and no files may remain.
    const std::atomic<bool> cancel{true};
    EXPECT_EQ(InstallModule("Local", "MHCC", progress_, cancel), "Installing MHCC was cancelled.");
    EXPECT_FALSE(FindModule("MHCC"));
    EXPECT_EQ(InstalledFiles(), std::vector<std::string>{});
}

TEST_F(ModuleInstallerTest, BadRepositoriesAndAddressesGiveMessages) {
    ASSERT_EQ(AddServed("nonsense", "Nonsense"), "");
    const InstallError refresh = RefreshRepository("Nonsense", progress_, noCancel_);
    EXPECT_NE(refresh, "");
    EXPECT_TRUE(RepositoryModules("Nonsense").empty());
    EXPECT_NE(InstallModule("Nonsense", "MHCC", progress_, noCancel_), "");
    EXPECT_EQ(InstalledFiles(), std::vector<std::string>{});

    struct Case {
        const char* name;
        const char* address;
    };
    // The cases are an empty name, a name with '|', an address without a scheme, a gopher scheme,
    // an address with no host, and a host containing a blank; each must be refused.
    const Case bad[] = {{"", "http://host/x"},           {"a|b", "http://host/x"}, {"Mine", "host/x"},
                        {"Mine", "gopher://host/x"},     {"Mine", "http:///x"},    {"Mine", "http://ho st/x"}};
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.name) + " " + c.address);
        EXPECT_NE(AddRepository(c.name, c.address), "");
    }
    // Refreshing a repository that was never added gives a message instead of succeeding.
    EXPECT_NE(RefreshRepository("Nobody", progress_, noCancel_), "");
}

}  // namespace
}  // namespace quillmere::test
