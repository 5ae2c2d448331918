#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "render/PageStyle.h"
#include "settings/ParallelBible.h"
#include "settings/SettingsFile.h"
#include "tests/settings/SettingsTestFiles.h"

namespace quillmere {
namespace {

using testfiles::AsOrdinaryUser;
using testfiles::FreshTestFolder;
using testfiles::OpenToEveryone;
using testfiles::ReadFile;
using testfiles::WriteFile;

constexpr std::string_view Header =
    ";This is a machine generated settings file.\r\n"
    ";Please do not edit.\r\n"
    ";If this file is corrupted, you can just delete it.\r\n"
    ";Quillmere will create a new one.\r\n";

// No system program folder and no user folder: the program's own folder
// is where its settings lie.
SettingsEnvironment BesideProgramEnvironment() { return {}; }

// A program in a folder of its own under the build tree.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder();
        exe = folder + "quillmere";
        iniPath = folder + "QuillmereGUI.ini";
    }

    Settings Load(const PlatformDefaults& platform = {}) {
        Settings s;
        LoadSettings(s, exe, platform, BesideProgramEnvironment());
        EXPECT_EQ(s.files.programDir, folder);
        EXPECT_EQ(s.files.settingsFile, iniPath);
        EXPECT_TRUE(s.files.settingsBesideProgram);
        return s;
    }

    // The settings file with the given lines (each given its own line end),
    // read at start-up.
    Settings LoadLines(std::string_view lines) {
        WriteFile(iniPath, std::string(Header) + std::string(lines));
        return Load();
    }

    std::string folder;
    std::string exe;
    std::string iniPath;
};

// ---- writing -------------------------------------------------------------

TEST_F(SettingsFile, WritesEveryLineOfAKnownRecordByteForByte) {
    const std::string bible = folder + "de.qmpar";
    const std::string image = folder + "bg.jpg";
    WriteFile(bible, "Mose 1:1 Am Anfang\r\nMose 1:2 Und\r\n");
    WriteFile(image, "not really a jpeg");

    Settings s = Load();
    s.preferences.verseStyle = VerseStyle::Quotation;
    s.preferences.welcomeText = false;
    s.preferences.extensiveSearch = false;
    ASSERT_TRUE(ChooseParallelBible(s, bible));
    s.preferences.window.x = -8;
    s.preferences.window.y = 20;
    s.preferences.window.width = 1024;
    s.preferences.window.height = 700;
    s.preferences.brackets = false;
    s.preferences.fontSize = 12;
    s.preferences.fontName = "DejaVu Serif";
    UseBackgroundImage(s.preferences, image);
    s.preferences.backgroundColour = {0xFF, 0xF8, 0xDC};
    ChooseTextColour(s.preferences, {0x33, 0x66, 0x99}, s.platform);
    s.preferences.citation = {CitationReference::Before, false, true, CitationSupplied::Brackets};
    ASSERT_TRUE(SaveSettings(s));

    const std::string expected = std::string(Header) +
                                 "formattype=1\r\n"
                                 "welcometext=false\r\n"
                                 "highlighting=true\r\n"
                                 "extensivesearch=false\r\n"
                                 "parallelbible=" + bible + "\r\n"
                                 "x=-8\r\n"
                                 "y=20\r\n"
                                 "width=1024\r\n"
                                 "height=700\r\n"
                                 "brackets=false\r\n"
                                 "autopaste=true\r\n"
                                 "fontsize=12\r\n"
                                 "fontname=DejaVu Serif\r\n"
                                 "htmlbackgroundimage=" + image + "\r\n"
                                 "bgcolor=#FFF8DC\r\n"
                                 "fontcolor=#336699\r\n"
                                 "citationreference=before\r\n"
                                 "citationversion=false\r\n"
                                 "citationversenumbers=true\r\n"
                                 "citationsupplied=brackets\r\n";
    EXPECT_EQ(ReadFile(iniPath), expected);

    const Settings back = Load();
    EXPECT_EQ(back.preferences.verseStyle, VerseStyle::Quotation);
    EXPECT_FALSE(back.preferences.welcomeText);
    EXPECT_TRUE(back.preferences.highlighting);
    EXPECT_FALSE(back.preferences.extensiveSearch);
    EXPECT_EQ(back.preferences.parallelBible, bible);
    EXPECT_TRUE(back.parallelBible.IsLoaded());
    EXPECT_EQ(back.parallelBible.Verses()[1], "Mose 1:2 Und\r");
    EXPECT_EQ(back.parallelBible.BookNames()[0], "Mose");
    EXPECT_EQ(back.preferences.window.x, -8);
    EXPECT_EQ(back.preferences.window.y, 20);
    EXPECT_EQ(back.preferences.window.width, 1024);
    EXPECT_EQ(back.preferences.window.height, 700);
    EXPECT_FALSE(back.preferences.brackets);
    EXPECT_TRUE(back.preferences.autoPaste);
    EXPECT_EQ(back.preferences.fontSize, 12);
    EXPECT_EQ(back.preferences.fontName, "DejaVu Serif");
    EXPECT_TRUE(back.preferences.HasBackgroundImage());
    EXPECT_EQ(back.preferences.backgroundImage, image);
    EXPECT_EQ(back.preferences.backgroundColour, s.preferences.backgroundColour);
    EXPECT_EQ(back.preferences.textColour, s.preferences.textColour);
    EXPECT_EQ(BodyTag(back.preferences), "<body text=#336699 link=#336699>");
    EXPECT_EQ(HeadingStyle(back.preferences), "");
    EXPECT_EQ(back.preferences.citation, s.preferences.citation);

    // Saved again unchanged, the file is the same to the byte.
    Settings again = back;
    ASSERT_TRUE(SaveSettings(again));
    EXPECT_EQ(ReadFile(iniPath), expected);
}

// Files as the program leaves them for different users are read and
// written back to the byte; files edited by hand come back in the
// program's own form.
TEST_F(SettingsFile, RealFilesComeBackByteForByte) {
    const std::string bible = folder + "es.qmpar";
    const std::string image = folder + "quillmere_default1080p.jpg";
    WriteFile(bible, "Genesis 1:1 En el principio\r\nGenesis 1:2 Y la tierra\r\n");
    WriteFile(image, "jpeg");
    const PlatformDefaults light{{255, 255, 255}, {0, 0, 0}, {0, 0, 1920, 1080}};
    const PlatformDefaults dark{{0x1E, 0x1E, 0x1E}, {0xEE, 0xEE, 0xEE}, {0, 27, 2560, 1413}};
    auto always = [](std::string_view style, std::string_view flags, std::string_view window,
                     std::string_view rest) {
        return std::string(Header) + "formattype=" + std::string(style) + "\r\n" + std::string(flags) +
               std::string(window) + std::string(rest);
    };
    const std::string flags = "welcometext=true\r\nhighlighting=true\r\nextensivesearch=true\r\n";
    const struct {
        const char* who;
        PlatformDefaults platform;
        std::string file;
        std::string written;  // "" when it is the file itself
    } rows[] = {
        {"first start, nothing changed", light,
         always("2", flags, "x=0\r\ny=0\r\nwidth=1920\r\nheight=1080\r\n",
                "brackets=true\r\nautopaste=true\r\nfontsize=-1\r\nfontname=Georgia\r\n"),
         ""},
        {"a reader with a Spanish Bible beside the text", light,
         always("0", "welcometext=false\r\nhighlighting=true\r\nextensivesearch=false\r\nparallelbible=" + bible + "\r\n",
                "x=-8\r\ny=31\r\nwidth=1296\r\nheight=759\r\n",
                "brackets=false\r\nautopaste=true\r\nfontsize=15\r\nfontname=DejaVu Serif\r\n"),
         ""},
        {"the picture behind the pages, light text on a dark desktop", dark,
         always("1", flags, "x=2560\r\ny=0\r\nwidth=1280\r\nheight=1413\r\n",
                "brackets=true\r\nautopaste=false\r\nfontsize=20\r\nfontname=Noto Serif\r\n"
                "htmlbackgroundimage=" + image + "\r\nbgcolor=#FFF8DC\r\nfontcolor=#102030\r\n"),
         ""},
        {"white text on black, the largest font size", light,
         always("2", flags, "x=0\r\ny=0\r\nwidth=854\r\nheight=480\r\n",
                "brackets=true\r\nautopaste=true\r\nfontsize=34\r\nfontname=Georgia\r\nbgcolor=#000000\r\n"
                "fontcolor=#FFFFFF\r\n"),
         ""},
        {"a verse style this program does not have", light,
         always("7", flags, "x=0\r\ny=0\r\nwidth=1920\r\nheight=1080\r\n",
                "brackets=true\r\nautopaste=true\r\nfontsize=-1\r\nfontname=Georgia\r\n"),
         ""},
        {"edited by hand: LF ends, another order, unknown keys, files gone", light,
         ";mine\nfontname=Arial\nformattype=1\nunknown=1\nwidth=800\nparallelbible=/gone/de.qmpar\n"
         "htmlbackgroundimage=/gone/rain.jpg\nbgcolor=#ffffff\nfontcolor=black\nx=5",
         always("1", flags, "x=5\r\ny=0\r\nwidth=800\r\nheight=1080\r\n",
                "brackets=true\r\nautopaste=true\r\nfontsize=-1\r\nfontname=Arial\r\n")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        WriteFile(iniPath, row.file);
        Settings s = Load(row.platform);
        ASSERT_TRUE(SaveSettings(s, row.platform));
        EXPECT_EQ(ReadFile(iniPath), row.written.empty() ? row.file : row.written);
    }
}

TEST_F(SettingsFile, DefaultsWriteOnlyTheLinesThatAlwaysStand) {
    Settings s = Load();
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_EQ(ReadFile(iniPath), std::string(Header) +
                                     "formattype=2\r\n"
                                     "welcometext=true\r\n"
                                     "highlighting=true\r\n"
                                     "extensivesearch=true\r\n"
                                     "x=0\r\n"
                                     "y=0\r\n"
                                     "width=1280\r\n"
                                     "height=720\r\n"
                                     "brackets=true\r\n"
                                     "autopaste=true\r\n"
                                     "fontsize=-1\r\n"
                                     "fontname=Georgia\r\n");
}

TEST_F(SettingsFile, OptionalLines) {
    struct Case {
        const char* what;
        std::function<void(Settings&)> change;
        PlatformDefaults now;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const PlatformDefaults grey{{240, 240, 240}, {0, 0, 0}, {}};
    const Case cases[] = {
        {"empty font name", [](Settings& s) { s.preferences.fontName.clear(); }, {}, {}, {"fontname="}},
        {"path kept, Bible not loaded",
         [](Settings& s) { EXPECT_FALSE(ChooseParallelBible(s, "/gone.qmpar")); },
         {},
         {},
         {"parallelbible="}},
        {"no image in use",
         [](Settings& s) { ChooseNoBackgroundImage(s.preferences); },
         {},
         {},
         {"htmlbackgroundimage="}},
        {"window colour changed since start", [](Settings&) {}, grey, {"bgcolor=#FFFFFF\r\n"}, {}},
        {"background equal to the window colour now", [](Settings& s) { s.preferences.backgroundColour = {240, 240, 240}; }, grey,
         {},
         {"bgcolor="}},
        {"text colour back to the default, headings in the text colour",
         [](Settings& s) {
             s.preferences.textColour = s.platform.windowTextColour;
             s.preferences.headingsInTextColour = true;
         },
         {},
         {},
         {"fontcolor="}},
        {"text colour customised", [](Settings& s) { s.preferences.textColour = {1, 2, 3}; }, {}, {"fontcolor=#010203\r\n"},
         {}},
        // The citation's choices: a line only where one differs from its default.
        {"citation at its defaults", [](Settings&) {}, {}, {},
         {"citationreference=", "citationversion=", "citationversenumbers=", "citationsupplied="}},
        {"citation supplied words plain",
         [](Settings& s) { s.preferences.citation.supplied = CitationSupplied::Plain; }, {},
         {"\r\ncitationsupplied=plain\r\n"}, {"citationreference=", "citationversion=", "citationversenumbers="}},
        {"original-word options off", [](Settings&) {}, {}, {}, {"shownumbers=", "redletters="}},
        {"original-word options on, after every other key",
         [](Settings& s) {
             s.preferences.showNumbers = true;
             s.preferences.wordsOfJesusInRed = true;
         },
         {},
         {"\r\nshownumbers=true\r\nredletters=true\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        Settings s = Load();
        c.change(s);
        ASSERT_TRUE(SaveSettings(s, c.now)) << c.what;
        const std::string text = *ReadFile(iniPath);
        for (const std::string& line : c.present) EXPECT_NE(text.find(line), std::string::npos) << c.what;
        for (const std::string& key : c.absent) EXPECT_EQ(text.find(key), std::string::npos) << c.what;
        // What was written comes back.
        Settings again = Load();
        EXPECT_EQ(again.preferences.showNumbers, s.preferences.showNumbers) << c.what;
        EXPECT_EQ(again.preferences.wordsOfJesusInRed, s.preferences.wordsOfJesusInRed) << c.what;
    }
}

TEST_F(SettingsFile, ColoursAtTheirReferencesAndAnEmptyFontNameComeBackAsDefaults) {
    const PlatformDefaults dark{{30, 30, 30}, {220, 220, 220}, {}};
    Settings s = Load(dark);
    s.preferences.fontName.clear();
    ASSERT_TRUE(SaveSettings(s, dark));

    // Next start with other platform colours: the unsaved colours follow.
    const PlatformDefaults light{{255, 255, 255}, {0, 0, 0}, {}};
    const Settings back = Load(light);
    EXPECT_EQ(back.preferences.fontName, "Georgia");
    EXPECT_EQ(back.preferences.backgroundColour, light.windowColour);
    EXPECT_EQ(back.preferences.textColour, light.windowTextColour);
    EXPECT_EQ(HeadingStyle(back.preferences), OrangeHeadingStyle);
}

TEST_F(SettingsFile, AValueWithALineBreakIsNotStored) {
    Settings s = Load();
    s.preferences.fontName = "Evil\nformattype=0";
    ASSERT_TRUE(SaveSettings(s));
    const Settings back = Load();
    EXPECT_EQ(back.preferences.verseStyle, VerseStyle::NumberedQuotation);
    EXPECT_EQ(back.preferences.fontName, "Georgia");
}

// ---- saving safely -------------------------------------------------------

TEST_F(SettingsFile, SaveReplacesTheWholeOldFileAndLeavesNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "a replaced file keeps its POSIX access rights; Windows has none to keep";
#else
    std::string old = std::string(Header) + "fontname=";
    old += std::string(5000, 'x') + "\r\n";
    WriteFile(iniPath, old);
    ASSERT_EQ(::chmod(iniPath.c_str(), 0640), 0);

    Settings s = Load();
    s.preferences.fontName = "Serif";
    ASSERT_TRUE(SaveSettings(s));
    const std::string text = *ReadFile(iniPath);
    EXPECT_TRUE(text.ends_with("fontname=Serif\r\n")) << text;
    EXPECT_LT(text.size(), 400u);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"QuillmereGUI.ini"});
    struct stat info {};
    ASSERT_EQ(::stat(iniPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
}

// Settings kept elsewhere and linked to: the link stays, its file changes.
TEST_F(SettingsFile, SaveThroughALinkReplacesTheLinkedFile) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need administrator rights on Windows";
#else
    std::filesystem::create_directory(folder + "dotfiles");
    const std::string real = folder + "dotfiles/QuillmereGUI.ini";
    WriteFile(real, std::string(Header) + "formattype=0\r\n");
    std::filesystem::create_symlink("dotfiles/QuillmereGUI.ini", iniPath);

    Settings s = Load();
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::ReferenceFirst);
    s.preferences.verseStyle = VerseStyle::Quotation;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(std::filesystem::is_symlink(iniPath));
    EXPECT_NE(ReadFile(real)->find("\r\nformattype=1\r\n"), std::string::npos);
#endif
}

// A folder in the way of the new file: the save fails before the old file
// is touched.
TEST_F(SettingsFile, FailedSaveLeavesTheOldFileAsItWas) {
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    std::filesystem::create_directory(ReplacementFilePath(iniPath));

    Settings s = Load();
    s.preferences.verseStyle = VerseStyle::Quotation;
    EXPECT_FALSE(SaveSettings(s));
    EXPECT_EQ(ReadFile(iniPath), old);
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::Quotation);
}

#ifndef _WIN32
// Limits the size of files this process writes (as a full disk would stop
// a write half-way) for the life of the object.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok() const { return ok_; }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool ok_ = false;
};
#endif

// The new file cannot be written to its end: the old one stays whole and
// no half-written file is left beside it.
TEST_F(SettingsFile, SaveStoppedHalfWayLeavesTheOldFileAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "file size limits (setrlimit) are POSIX";
#else
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    Settings s = Load();
    s.preferences.verseStyle = VerseStyle::Quotation;
    {
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(SaveSettings(s));
    }
    EXPECT_EQ(ReadFile(iniPath), old);
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
#endif
}

// ---- a failure at each step of a save --------------------------------------

// The step of ReplaceFileContents that fails, and how.
#ifndef _WIN32
enum class Failing { Nothing, Open, FirstWrite, WriteAfterHalf, WriteOfNothing, Fsync, Close, Rename };

Failing failing = Failing::Nothing;
int writes = 0;

FileReplaceCalls FailingCalls() {
    FileReplaceCalls c;
    c.open = [](const char* path, int flags, unsigned mode) {
        if (failing == Failing::Open) return errno = EACCES, -1;
        return RealFileReplaceCalls().open(path, flags, mode);
    };
    c.write = [](int fd, const void* data, std::size_t size) -> long {
        ++writes;
        if (failing == Failing::FirstWrite) return errno = ENOSPC, -1;
        if (failing == Failing::WriteOfNothing) return 0;
        if (failing == Failing::WriteAfterHalf) {
            if (writes > 1) return errno = ENOSPC, -1;
            size /= 2;  // the disk is full half-way
        }
        return RealFileReplaceCalls().write(fd, data, size);
    };
    c.fsync = [](int fd) {
        if (failing == Failing::Fsync) return errno = EIO, -1;
        return RealFileReplaceCalls().fsync(fd);
    };
    c.close = [](int fd) {
        const int closed = RealFileReplaceCalls().close(fd);
        if (failing == Failing::Close) return errno = EIO, -1;
        return closed;
    };
    c.rename = [](const char* from, const char* to) {
        if (failing == Failing::Rename) return errno = EXDEV, -1;
        return RealFileReplaceCalls().rename(from, to);
    };
    return c;
}

// Puts the failing calls in for the life of the object.
class ScopedFailingCalls {
public:
    ScopedFailingCalls() : saved_(UseFileReplaceCalls(FailingCalls())) {}
    ~ScopedFailingCalls() {
        UseFileReplaceCalls(saved_);
        failing = Failing::Nothing;
    }
    ScopedFailingCalls(const ScopedFailingCalls&) = delete;
    ScopedFailingCalls& operator=(const ScopedFailingCalls&) = delete;

private:
    FileReplaceCalls saved_;
};

#endif

TEST_F(SettingsFile, ASaveThatFailsAtAnyStepLeavesTheOldFileWholeAndSaysSo) {
#ifdef _WIN32
    GTEST_SKIP() << "the replaceable system calls of a save are the POSIX ones";
#else
    const std::string old = std::string(Header) + "formattype=0\r\nfontname=Old Font\r\n";
    const struct {
        const char* name;
        Failing step;
    } steps[] = {
        {"the new file cannot be made", Failing::Open},
        {"the disk is full at once", Failing::FirstWrite},
        {"the disk fills up half-way", Failing::WriteAfterHalf},
        {"the file takes nothing more", Failing::WriteOfNothing},
        {"the flush to the disk fails", Failing::Fsync},
        {"closing reports an error", Failing::Close},
        {"the rename fails", Failing::Rename},
    };
    const ScopedFailingCalls injected;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        WriteFile(iniPath, old);
        Settings s = Load();
        s.preferences.verseStyle = VerseStyle::Quotation;
        s.preferences.fontName = std::string(5000, 'n');  // more than one write's worth when halved
        failing = step.step;
        writes = 0;
        EXPECT_FALSE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath), old);
        EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
        EXPECT_EQ(s.preferences.verseStyle, VerseStyle::Quotation) << "the record keeps its values";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    }
    // The same calls without a failure save the file.
    failing = Failing::Nothing;
    Settings s = Load();
    s.preferences.verseStyle = VerseStyle::NumberedQuotation;
    EXPECT_TRUE(SaveSettings(s));
    EXPECT_NE(ReadFile(iniPath)->find("formattype=2\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
#endif
}

TEST_F(SettingsFile, SaveFailsWhereNoFileCanBe) {
#ifdef _WIN32
    GTEST_SKIP() << "named pipes in the file system (mkfifo) are POSIX";
#else
    const std::string blocker = folder + "plainfile";
    WriteFile(blocker, "keep me");
    struct Case {
        const char* what;
        std::string path;
    };
    std::filesystem::create_directories(folder + "taken/inside");
    ASSERT_EQ(::mkfifo((folder + "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe", folder + "link-to-pipe");
    const Case cases[] = {
        {"folder is a file", blocker + "/QuillmereGUI.ini"},
        {"folder below a file", blocker + "/quillmere/QuillmereGUI.ini"},
        {"the path is a folder", folder + "taken"},
        // No plain file: it is not replaced by one.
        {"the path is a pipe", folder + "pipe"},
        {"the path links to a pipe", folder + "link-to-pipe"},
    };
    for (const Case& c : cases) {
        Settings s = Load();
        s.files.settingsFile = c.path;
        EXPECT_FALSE(SaveSettings(s)) << c.what;
    }
    EXPECT_EQ(ReadFile(blocker), "keep me");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "taken/inside"));
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(folder + "taken")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "pipe"));
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(folder + "pipe")));
#endif
}

// A settings file the user has made read-only is not written: the save
// does nothing, as it would if the file were opened for writing in place.
TEST_F(SettingsFile, ReadOnlySettingsFileIsLeftAlone) {
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    namespace fs = std::filesystem;
    fs::permissions(iniPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    OpenToEveryone(folder);

    AsOrdinaryUser([&] {
        Settings s = Load();
        s.preferences.verseStyle = VerseStyle::Quotation;
        EXPECT_FALSE(SaveSettings(s));
    });
    EXPECT_EQ(ReadFile(iniPath), old);
    EXPECT_EQ(fs::status(iniPath).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#ifdef _WIN32
    // Windows removes no read-only file: the next run starts afresh.
    fs::permissions(iniPath, fs::perms::owner_write, fs::perm_options::add);
#endif
}

// ---- reading ---------------------------------------------------------------

TEST_F(SettingsFile, NoSettingsFileMeansDefaults) {
    const Settings s = Load();
    Settings defaults;
    ResetSettings(defaults);
    EXPECT_EQ(s.preferences.verseStyle, defaults.preferences.verseStyle);
    EXPECT_EQ(s.preferences.fontName, defaults.preferences.fontName);
    EXPECT_EQ(BodyTag(s.preferences), BodyTag(defaults.preferences));
    EXPECT_EQ(HeadingStyle(s.preferences), OrangeHeadingStyle);
    EXPECT_FALSE(s.preferences.HasBackgroundImage());
    EXPECT_EQ(s.preferences.backgroundImage, "");
}

TEST_F(SettingsFile, DefaultImageIsUsedOnlyWhenThereIsNoSettingsFile) {
    const std::string image = folder + "quillmere_default1080p.jpg";
    WriteFile(image, "jpeg");

    Settings first = Load();
    EXPECT_TRUE(first.preferences.HasBackgroundImage());
    EXPECT_EQ(first.preferences.backgroundImage, image);
    EXPECT_EQ(HeadingStyle(first.preferences), "");
    ASSERT_TRUE(SaveSettings(first));
    EXPECT_NE(ReadFile(iniPath)->find("\r\nhtmlbackgroundimage=" + image + "\r\n"), std::string::npos);

    // A settings file without the key: no background, image or not.
    const Settings without = LoadLines("formattype=1\r\n");
    EXPECT_FALSE(without.preferences.HasBackgroundImage());
    EXPECT_EQ(without.preferences.backgroundImage, "");
    EXPECT_EQ(HeadingStyle(without.preferences), OrangeHeadingStyle);

    const Settings empty = LoadLines("");
    EXPECT_FALSE(empty.preferences.HasBackgroundImage());
}

TEST_F(SettingsFile, CitationChoicesAreReadByTheirWordsAndAnUnknownWordChangesNothing) {
    struct Case {
        const char* lines;
        CitationChoices choices;
    } cases[] = {
        {"", {}},
        {"citationreference=before\r\ncitationsupplied=plain\r\n",
         {CitationReference::Before, true, false, CitationSupplied::Plain}},
        {"citationversion=false\r\ncitationversenumbers=yes\r\n",
         {CitationReference::After, false, true, CitationSupplied::Italics}},
        {"citationsupplied=brackets\r\ncitationsupplied=BOLD\r\ncitationreference=\r\n",
         {CitationReference::After, true, false, CitationSupplied::Brackets}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadLines(std::string("formattype=0\r\n") + c.lines).preferences.citation, c.choices) << c.lines;
    }
}

TEST_F(SettingsFile, OnlyFalseIsFalse) {
    struct Case {
        const char* value;
        bool expected;
    };
    const Case cases[] = {
        {"false", false}, {"true", true},   {"FALSE", true}, {"False", true},  {"no", true},
        {"0", true},      {"", true},       {"false ", true}, {" false", true}, {"falsehood", true},
    };
    for (const Case& c : cases) {
        const Settings s = LoadLines(std::string("brackets=") + c.value + "\r\n");
        EXPECT_EQ(s.preferences.brackets, c.expected) << '"' << c.value << '"';
    }
    const Settings all = LoadLines(
        "welcometext=false\r\nhighlighting=false\r\nextensivesearch=false\r\nbrackets=false\r\nautopaste=false\r\n");
    EXPECT_FALSE(all.preferences.welcomeText);
    EXPECT_FALSE(all.preferences.highlighting);
    EXPECT_FALSE(all.preferences.extensiveSearch);
    EXPECT_FALSE(all.preferences.brackets);
    EXPECT_FALSE(all.preferences.autoPaste);
}

TEST_F(SettingsFile, NumbersAreReadAsAtoiReadsThem) {
    struct Case {
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {"12", 12},          {"-8", -8},       {"+7", 7},         {"  42px", 42},
        {"\t5", 5},          {"abc", 0},       {"", 0},           {"3.9", 3},
        {"- 4", 0},          {"0x10", 0},      {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},              {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        const std::string v = c.value;
        const Settings s = LoadLines("x=" + v + "\r\ny=" + v + "\r\nwidth=" + v + "\r\nheight=" + v +
                                        "\r\nfontsize=" + v + "\r\nformattype=" + v + "\r\n");
        EXPECT_EQ(s.preferences.window.x, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.preferences.window.y, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.preferences.window.width, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.preferences.window.height, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.preferences.fontSize, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.preferences.verseStyle, static_cast<VerseStyle>(c.expected)) << '"' << v << '"';
    }
    // No range check: a verse style the program does not have is kept.
    EXPECT_EQ(LoadLines("formattype=7\r\n").preferences.verseStyle, static_cast<VerseStyle>(7));
}

TEST_F(SettingsFile, KeysMatchExactlyAtTheStartOfTheLine) {
    const Settings s = LoadLines(
        " formattype=0\r\n"
        "formattype =0\r\n"
        "FormatType=0\r\n"
        "formattype:0\r\n"
        "; formattype=0\r\n"
        "\r\n"
        "colour=#FFFFFF\r\n"
        "fontnames=Wrong\r\n"
        "x\r\n");
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::NumberedQuotation);
    EXPECT_EQ(s.preferences.fontName, "Georgia");
    EXPECT_EQ(s.preferences.window.x, 0);
}

TEST_F(SettingsFile, LaterLinesOfAKeyWin) {
    const Settings s = LoadLines(
        "formattype=0\r\n"
        "fontname=Arial\r\n"
        "formattype=1\r\n"
        "fontname=\r\n"
        "fontsize=30\r\n"
        "fontsize=9\r\n");
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::Quotation);
    EXPECT_EQ(s.preferences.fontName, "");
    EXPECT_EQ(s.preferences.fontSize, 9);
}

TEST_F(SettingsFile, BackgroundColourKeepsItsValueWhenTheTextIsNoColour) {
    struct Case {
        const char* value;
        Colour expected;
    };
    const Colour white{255, 255, 255};
    const Case cases[] = {
        {"#102030", {0x10, 0x20, 0x30}}, {"#a0b0c0", {0xA0, 0xB0, 0xC0}}, {"red", {255, 0, 0}},
        {"nonsense", white},             {"#12345", white},               {"", white},
    };
    for (const Case& c : cases) {
        const Settings s = LoadLines(std::string("bgcolor=") + c.value + "\r\n");
        EXPECT_EQ(s.preferences.backgroundColour, c.expected) << c.value;
        EXPECT_EQ(BodyTag(s.preferences), "<body text=#000000 link=#000000>");
        EXPECT_EQ(HeadingStyle(s.preferences), OrangeHeadingStyle);
    }
}

TEST_F(SettingsFile, FontColourLineRebuildsTheBodyTagAndAlwaysClearsTheHeadingStyle) {
    struct Case {
        const char* lines;
        Colour colour;
        const char* bodyTag;
    };
    const Case cases[] = {
        {"fontcolor=#FFFFFF\r\n", {255, 255, 255}, "<body text=#FFFFFF link=#FFFFFF>"},
        // Equal to the platform's text colour: still no orange headings.
        {"fontcolor=#000000\r\n", {0, 0, 0}, "<body text=#000000 link=#000000>"},
        {"fontcolor=garbage\r\n", {0, 0, 0}, "<body text=#000000 link=#000000>"},
        {"fontcolor=#123456\r\nfontcolor=#zzzzzz\r\n", {0x12, 0x34, 0x56}, "<body text=#123456 link=#123456>"},
    };
    for (const Case& c : cases) {
        const Settings s = LoadLines(c.lines);
        EXPECT_EQ(s.preferences.textColour, c.colour) << c.lines;
        EXPECT_EQ(BodyTag(s.preferences), c.bodyTag) << c.lines;
        EXPECT_EQ(HeadingStyle(s.preferences), "") << c.lines;
    }
}

// The headings lose their orange by the lines read, in the order read: a
// text colour (any), an image in use, or an image that was in use before a
// later line named one that is gone.
TEST_F(SettingsFile, TheHeadingsAfterTheLinesRead) {
    const std::string image = folder + "sky.jpg";
    WriteFile(image, "jpeg");
    const std::string orange(OrangeHeadingStyle);
    const struct {
        std::string lines;
        bool imageInUse;
        std::string heading;
    } rows[] = {
        {"", false, orange},
        {"bgcolor=#000000\r\n", false, orange},
        {"fontcolor=nothing\r\n", false, ""},
        {"htmlbackgroundimage=" + image + "\r\n", true, ""},
        {"htmlbackgroundimage=/gone/rain.jpg\r\n", false, orange},
        {"htmlbackgroundimage=" + image + "\r\nhtmlbackgroundimage=/gone/rain.jpg\r\n", false, ""},
        {"htmlbackgroundimage=/gone/rain.jpg\r\nhtmlbackgroundimage=" + image + "\r\n", true, ""},
    };
    for (const auto& row : rows) {
        const Settings s = LoadLines(row.lines);
        EXPECT_EQ(s.preferences.HasBackgroundImage(), row.imageInUse) << row.lines;
        EXPECT_EQ(HeadingStyle(s.preferences), row.heading) << row.lines;
    }
}

// Hand-edited files with LF line ends, and a last line without any line
// end, keep every character of their values.
TEST_F(SettingsFile, LinesKeepTheirLastCharacterWithoutCarriageReturn) {
    WriteFile(iniPath,
              ";comment\n"
              "brackets=false\n"
              "fontsize=12\n"
              "fontname=Noto Serif\r\n"
              "x=5\n"
              "fontcolor=#123456");
    const Settings s = Load();
    EXPECT_FALSE(s.preferences.brackets);
    EXPECT_EQ(s.preferences.fontSize, 12);
    EXPECT_EQ(s.preferences.fontName, "Noto Serif");
    EXPECT_EQ(s.preferences.window.x, 5);
    EXPECT_EQ(s.preferences.textColour, (Colour{0x12, 0x34, 0x56}));

    // The last line of a CR LF file without its line end.
    const Settings crlf = LoadLines("formattype=1\r\nfontsize=24");
    EXPECT_EQ(crlf.preferences.verseStyle, VerseStyle::Quotation);
    EXPECT_EQ(crlf.preferences.fontSize, 24);
}

TEST_F(SettingsFile, BackgroundImageIsLookedForBesideTheProgram) {
    const std::string image = folder + "sky.jpg";
    WriteFile(image, "jpeg");
    std::filesystem::create_directory(folder + "pictures");
    struct Case {
        std::string value;
        std::string expected;  // "" when the image is dropped
    };
    const Case cases[] = {
        {image, image},
        {"/moved/away/from/here/sky.jpg", image},
        {"/moved/away/from/here/rain.jpg", ""},
        {"sky.jpg", ""},  // a bare name has no file name part to look for
        {folder + "pictures", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Settings s = LoadLines("htmlbackgroundimage=" + c.value + "\r\n");
        EXPECT_EQ(s.preferences.HasBackgroundImage(), !c.expected.empty()) << c.value;
        EXPECT_EQ(s.preferences.backgroundImage, c.expected) << c.value;
        EXPECT_EQ(HeadingStyle(s.preferences), c.expected.empty() ? std::string(OrangeHeadingStyle) : "") << c.value;
    }
}

TEST_F(SettingsFile, ParallelBibleIsLoadedFromItsPathOrBesideTheProgram) {
    const std::string bible = folder + "fr.qmpar";
    WriteFile(bible, "Genese 1:1 Au commencement\r\n");
    struct Case {
        std::string value;
        std::string expected;  // "" when the Bible is dropped
    };
    const Case cases[] = {
        {bible, bible},
        {"/elsewhere/fr.qmpar", bible},
        {"/elsewhere/es.qmpar", ""},
        {"fr.qmpar", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Settings s = LoadLines("parallelbible=" + c.value + "\r\n");
        EXPECT_EQ(s.parallelBible.IsLoaded(), !c.expected.empty()) << c.value;
        EXPECT_EQ(s.preferences.parallelBible, c.expected) << c.value;
        if (s.parallelBible.IsLoaded()) {
            ASSERT_EQ(s.parallelBible.Verses().size(), static_cast<std::size_t>(VerseCount));
            EXPECT_EQ(s.parallelBible.Verses()[0], "Genese 1:1 Au commencement\r");
            EXPECT_EQ(s.parallelBible.BookNames()[0], "Genese");
        }
        // A Bible that was dropped is not written again.
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath)->find("parallelbible=") != std::string::npos, !c.expected.empty()) << c.value;
    }
}

// A Bible that is there but cannot be read: its path is kept in memory,
// nothing is loaded and the next save leaves the key out.
TEST_F(SettingsFile, UnreadableParallelBibleIsKeptButNotLoaded) {
#ifdef _WIN32
    GTEST_SKIP() << "a file cannot be made unreadable to its owner by its mode on Windows";
#else
    const std::string bible = folder + "locked.qmpar";
    WriteFile(bible, "Genese 1:1 Au commencement\r\n");
    ASSERT_EQ(::chmod(bible.c_str(), 0), 0);
    OpenToEveryone(folder);

    AsOrdinaryUser([&] {
        Settings s = LoadLines("parallelbible=" + bible + "\r\n");
        EXPECT_FALSE(s.parallelBible.IsLoaded());
        EXPECT_EQ(s.preferences.parallelBible, bible);
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath)->find("parallelbible="), std::string::npos);
    });
#endif
}

TEST_F(SettingsFile, ASecondParallelBibleLineReplacesTheFirst) {
    WriteFile(folder + "a.qmpar", "Aaa 1:1 a\n");
    WriteFile(folder + "b.qmpar", "Bbb 1:1 b\n");
    const Settings s = LoadLines("parallelbible=" + folder + "a.qmpar\r\nparallelbible=" + folder + "b.qmpar\r\n");
    EXPECT_TRUE(s.parallelBible.IsLoaded());
    EXPECT_EQ(s.preferences.parallelBible, folder + "b.qmpar");
    EXPECT_EQ(s.parallelBible.Verses()[0], "Bbb 1:1 b");
    EXPECT_EQ(s.parallelBible.BookNames()[0], "Bbb");

    const Settings dropped = LoadLines("parallelbible=" + folder + "a.qmpar\r\nparallelbible=/gone.qmpar\r\n");
    EXPECT_FALSE(dropped.parallelBible.IsLoaded());
    EXPECT_EQ(dropped.preferences.parallelBible, "");
}

TEST_F(SettingsFile, ASettingsFileThatIsAFolderCountsAsMissing) {
    std::filesystem::create_directory(iniPath);
    WriteFile(folder + "quillmere_default1080p.jpg", "jpeg");
    const Settings s = Load();
    EXPECT_TRUE(s.preferences.HasBackgroundImage());
}

TEST_F(SettingsFile, BinaryGarbageIsReadWithoutHarm) {
    std::string junk;
    for (int i = 0; i < 70000; ++i) junk += static_cast<char>((i * 7919) % 256);
    WriteFile(iniPath, junk + "\nformattype=1\r\n" + std::string(100000, 'z'));
    const Settings s = Load();
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::Quotation);
    EXPECT_EQ(s.preferences.fontName, "Georgia");
}

// ---- one line at a time (the command-line tool's --set) --------------------

TEST_F(SettingsFile, ApplySettingsLineIsTheReader) {
    Settings s = Load();
    EXPECT_TRUE(ApplySettingsLine(s, "formattype=0"));
    EXPECT_TRUE(ApplySettingsLine(s, "fontcolor=#FF0000"));
    EXPECT_TRUE(ApplySettingsLine(s, "parallelbible=/nowhere/x.qmpar"));
    EXPECT_FALSE(ApplySettingsLine(s, ";formattype=1"));
    EXPECT_FALSE(ApplySettingsLine(s, "unknown=1"));
    EXPECT_FALSE(ApplySettingsLine(s, ""));
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::ReferenceFirst);
    EXPECT_EQ(BodyTag(s.preferences), "<body text=#FF0000 link=#FF0000>");
    EXPECT_EQ(HeadingStyle(s.preferences), "");
    EXPECT_FALSE(s.parallelBible.IsLoaded());
}

TEST_F(SettingsFile, ReadSettingsFileOverTheRecordAsItStands) {
    const std::string other = folder + "other.ini";
    WriteFile(other, "fontsize=20\r\n");
    Settings s = Load();
    s.preferences.verseStyle = VerseStyle::ReferenceFirst;
    EXPECT_TRUE(ReadSettingsFile(s, other));
    EXPECT_EQ(s.preferences.fontSize, 20);
    EXPECT_EQ(s.preferences.verseStyle, VerseStyle::ReferenceFirst);
    EXPECT_FALSE(ReadSettingsFile(s, folder + "missing.ini"));
    EXPECT_EQ(s.preferences.fontSize, 20);
}

}  // namespace
}  // namespace quillmere
