#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/VerseStore.h"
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
SettingsEnvironment BesideProgramEnvironment() { return {"", "", ""}; }

// A program in a folder of its own under the build tree.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder();
        exe = folder + "quillmere";
        iniPath = folder + "QuillmereGUI.ini";
    }

    GuiSettings Load(const PlatformDefaults& platform = {}) {
        GuiSettings s;
        LoadSettings(s, exe, platform, BesideProgramEnvironment());
        EXPECT_EQ(s.ProgramDir, folder);
        EXPECT_EQ(s.SettingsFilePath, iniPath);
        EXPECT_TRUE(s.SettingsBesideProgram);
        return s;
    }

    // The settings file with the given lines (each given its own line end),
    // read at start-up.
    GuiSettings LoadLines(std::string_view lines) {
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

    GuiSettings s = Load();
    s.formattype = 1;
    s.welcometext = false;
    s.extensivesearch = false;
    s.parallelbible = bible;
    s.ParallelMode = LoadParallelBible(s, bible);
    s.x = -8;
    s.y = 20;
    s.width = 1024;
    s.height = 700;
    s.brackets = false;
    s.fontsize = 12;
    s.fontname = "DejaVu Serif";
    LoadBackgroundImage(s, image);
    s.bgcolor = {0xFF, 0xF8, 0xDC};
    s.fontcolor = {0x33, 0x66, 0x99};
    BuildBodyTag(s);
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
                                 "fontcolor=#336699\r\n";
    EXPECT_EQ(ReadFile(iniPath), expected);

    const GuiSettings back = Load();
    EXPECT_EQ(back.formattype, 1);
    EXPECT_FALSE(back.welcometext);
    EXPECT_TRUE(back.highlighting);
    EXPECT_FALSE(back.extensivesearch);
    EXPECT_EQ(back.parallelbible, bible);
    EXPECT_TRUE(back.ParallelMode);
    EXPECT_EQ(back.ParallelVerses[1], "Mose 1:2 Und\r");
    EXPECT_EQ(back.ParallelBookNames[0], "Mose");
    EXPECT_EQ(back.x, -8);
    EXPECT_EQ(back.y, 20);
    EXPECT_EQ(back.width, 1024);
    EXPECT_EQ(back.height, 700);
    EXPECT_FALSE(back.brackets);
    EXPECT_TRUE(back.autopaste);
    EXPECT_EQ(back.fontsize, 12);
    EXPECT_EQ(back.fontname, "DejaVu Serif");
    EXPECT_TRUE(back.HasBackgroundImage);
    EXPECT_EQ(back.htmlbackgroundimage, image);
    EXPECT_EQ(back.bgcolor, s.bgcolor);
    EXPECT_EQ(back.fontcolor, s.fontcolor);
    EXPECT_EQ(back.BodyTag, "<body text=#336699 link=#336699>");
    EXPECT_EQ(back.HeadingStyle, "");

    // Saved again unchanged, the file is the same to the byte.
    GuiSettings again = back;
    ASSERT_TRUE(SaveSettings(again));
    EXPECT_EQ(ReadFile(iniPath), expected);
}

TEST_F(SettingsFile, DefaultsWriteOnlyTheLinesThatAlwaysStand) {
    GuiSettings s = Load();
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
        std::function<void(GuiSettings&)> change;
        PlatformDefaults now;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const PlatformDefaults grey{{240, 240, 240}, {0, 0, 0}, {}};
    const Case cases[] = {
        {"empty font name", [](GuiSettings& s) { s.fontname.clear(); }, {}, {}, {"fontname="}},
        {"path kept, Bible not loaded",
         [](GuiSettings& s) {
             s.parallelbible = "/gone.qmpar";
             s.ParallelMode = false;
         },
         {},
         {},
         {"parallelbible="}},
        {"image path kept, not in use",
         [](GuiSettings& s) {
             s.htmlbackgroundimage = "/bg.jpg";
             s.HasBackgroundImage = false;
         },
         {},
         {},
         {"htmlbackgroundimage="}},
        {"window colour changed since start", [](GuiSettings&) {}, grey, {"bgcolor=#FFFFFF\r\n"}, {}},
        {"background equal to the window colour now", [](GuiSettings& s) { s.bgcolor = {240, 240, 240}; }, grey,
         {},
         {"bgcolor="}},
        {"text colour back to the default, heading style cleared",
         [](GuiSettings& s) {
             s.fontcolor = s.DefaultTextColour;
             s.HeadingStyle.clear();
         },
         {},
         {},
         {"fontcolor="}},
        {"text colour customised", [](GuiSettings& s) { s.fontcolor = {1, 2, 3}; }, {}, {"fontcolor=#010203\r\n"},
         {}},
    };
    for (const Case& c : cases) {
        GuiSettings s = Load();
        c.change(s);
        ASSERT_TRUE(SaveSettings(s, c.now)) << c.what;
        const std::string text = *ReadFile(iniPath);
        for (const std::string& line : c.present) EXPECT_NE(text.find(line), std::string::npos) << c.what;
        for (const std::string& key : c.absent) EXPECT_EQ(text.find(key), std::string::npos) << c.what;
    }
}

TEST_F(SettingsFile, ColoursAtTheirReferencesAndAnEmptyFontNameComeBackAsDefaults) {
    const PlatformDefaults dark{{30, 30, 30}, {220, 220, 220}, {}};
    GuiSettings s = Load(dark);
    s.fontname.clear();
    ASSERT_TRUE(SaveSettings(s, dark));

    // Next start with other platform colours: the unsaved colours follow.
    const PlatformDefaults light{{255, 255, 255}, {0, 0, 0}, {}};
    const GuiSettings back = Load(light);
    EXPECT_EQ(back.fontname, "Georgia");
    EXPECT_EQ(back.bgcolor, light.windowColour);
    EXPECT_EQ(back.fontcolor, light.windowTextColour);
    EXPECT_EQ(back.HeadingStyle, OrangeHeadingStyle);
}

TEST_F(SettingsFile, AValueWithALineBreakIsNotStored) {
    GuiSettings s = Load();
    s.fontname = "Evil\nformattype=0";
    ASSERT_TRUE(SaveSettings(s));
    const GuiSettings back = Load();
    EXPECT_EQ(back.formattype, 2);
    EXPECT_EQ(back.fontname, "Georgia");
}

// ---- saving safely -------------------------------------------------------

TEST_F(SettingsFile, SaveReplacesTheWholeOldFileAndLeavesNothingElse) {
    std::string old = std::string(Header) + "fontname=";
    old += std::string(5000, 'x') + "\r\n";
    WriteFile(iniPath, old);
    ASSERT_EQ(::chmod(iniPath.c_str(), 0640), 0);

    GuiSettings s = Load();
    s.fontname = "Serif";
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
}

// Settings kept elsewhere and linked to: the link stays, its file changes.
TEST_F(SettingsFile, SaveThroughALinkReplacesTheLinkedFile) {
    std::filesystem::create_directory(folder + "dotfiles");
    const std::string real = folder + "dotfiles/QuillmereGUI.ini";
    WriteFile(real, std::string(Header) + "formattype=0\r\n");
    std::filesystem::create_symlink("dotfiles/QuillmereGUI.ini", iniPath);

    GuiSettings s = Load();
    EXPECT_EQ(s.formattype, 0);
    s.formattype = 1;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(std::filesystem::is_symlink(iniPath));
    EXPECT_NE(ReadFile(real)->find("\r\nformattype=1\r\n"), std::string::npos);
}

// A folder in the way of the new file: the save fails before the old file
// is touched.
TEST_F(SettingsFile, FailedSaveLeavesTheOldFileAsItWas) {
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    std::filesystem::create_directory(ReplacementFilePath(iniPath));

    GuiSettings s = Load();
    s.formattype = 1;
    EXPECT_FALSE(SaveSettings(s));
    EXPECT_EQ(ReadFile(iniPath), old);
    EXPECT_EQ(s.formattype, 1);
}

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

// The new file cannot be written to its end: the old one stays whole and
// no half-written file is left beside it.
TEST_F(SettingsFile, SaveStoppedHalfWayLeavesTheOldFileAsItWas) {
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    GuiSettings s = Load();
    s.formattype = 1;
    {
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(SaveSettings(s));
    }
    EXPECT_EQ(ReadFile(iniPath), old);
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
}

// ---- a failure at each step of a save --------------------------------------

// The step of ReplaceFileContents that fails, and how.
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

TEST_F(SettingsFile, ASaveThatFailsAtAnyStepLeavesTheOldFileWholeAndSaysSo) {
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
        GuiSettings s = Load();
        s.formattype = 1;
        s.fontname = std::string(5000, 'n');  // more than one write's worth when halved
        failing = step.step;
        writes = 0;
        EXPECT_FALSE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath), old);
        EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
        EXPECT_EQ(s.formattype, 1) << "the record keeps its values";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    }
    // The same calls without a failure save the file.
    failing = Failing::Nothing;
    GuiSettings s = Load();
    s.formattype = 2;
    EXPECT_TRUE(SaveSettings(s));
    EXPECT_NE(ReadFile(iniPath)->find("formattype=2\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(iniPath)));
}

TEST_F(SettingsFile, SaveFailsWhereNoFileCanBe) {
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
        GuiSettings s = Load();
        s.SettingsFilePath = c.path;
        EXPECT_FALSE(SaveSettings(s)) << c.what;
    }
    EXPECT_EQ(ReadFile(blocker), "keep me");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "taken/inside"));
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(folder + "taken")));
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "pipe"));
    EXPECT_FALSE(std::filesystem::exists(ReplacementFilePath(folder + "pipe")));
}

// A settings file the user has made read-only is not written: the save
// does nothing, as it would if the file were opened for writing in place.
TEST_F(SettingsFile, ReadOnlySettingsFileIsLeftAlone) {
    const std::string old = std::string(Header) + "formattype=0\r\n";
    WriteFile(iniPath, old);
    ASSERT_EQ(::chmod(iniPath.c_str(), 0444), 0);
    OpenToEveryone(folder);

    AsOrdinaryUser([&] {
        GuiSettings s = Load();
        s.formattype = 1;
        EXPECT_FALSE(SaveSettings(s));
    });
    EXPECT_EQ(ReadFile(iniPath), old);
    struct stat info {};
    ASSERT_EQ(::stat(iniPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// ---- reading ---------------------------------------------------------------

TEST_F(SettingsFile, NoSettingsFileMeansDefaults) {
    const GuiSettings s = Load();
    GuiSettings defaults;
    ResetSettings(defaults);
    EXPECT_EQ(s.formattype, defaults.formattype);
    EXPECT_EQ(s.fontname, defaults.fontname);
    EXPECT_EQ(s.BodyTag, defaults.BodyTag);
    EXPECT_EQ(s.HeadingStyle, OrangeHeadingStyle);
    EXPECT_FALSE(s.HasBackgroundImage);
    EXPECT_EQ(s.htmlbackgroundimage, "");
}

TEST_F(SettingsFile, DefaultImageIsUsedOnlyWhenThereIsNoSettingsFile) {
    const std::string image = folder + "quillmere_default1080p.jpg";
    WriteFile(image, "jpeg");

    GuiSettings first = Load();
    EXPECT_TRUE(first.HasBackgroundImage);
    EXPECT_EQ(first.htmlbackgroundimage, image);
    EXPECT_EQ(first.HeadingStyle, "");
    ASSERT_TRUE(SaveSettings(first));
    EXPECT_NE(ReadFile(iniPath)->find("\r\nhtmlbackgroundimage=" + image + "\r\n"), std::string::npos);

    // A settings file without the key: no background, image or not.
    const GuiSettings without = LoadLines("formattype=1\r\n");
    EXPECT_FALSE(without.HasBackgroundImage);
    EXPECT_EQ(without.htmlbackgroundimage, "");
    EXPECT_EQ(without.HeadingStyle, OrangeHeadingStyle);

    const GuiSettings empty = LoadLines("");
    EXPECT_FALSE(empty.HasBackgroundImage);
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
        const GuiSettings s = LoadLines(std::string("brackets=") + c.value + "\r\n");
        EXPECT_EQ(s.brackets, c.expected) << '"' << c.value << '"';
    }
    const GuiSettings all = LoadLines(
        "welcometext=false\r\nhighlighting=false\r\nextensivesearch=false\r\nbrackets=false\r\nautopaste=false\r\n");
    EXPECT_FALSE(all.welcometext);
    EXPECT_FALSE(all.highlighting);
    EXPECT_FALSE(all.extensivesearch);
    EXPECT_FALSE(all.brackets);
    EXPECT_FALSE(all.autopaste);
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
        const GuiSettings s = LoadLines("x=" + v + "\r\ny=" + v + "\r\nwidth=" + v + "\r\nheight=" + v +
                                        "\r\nfontsize=" + v + "\r\nformattype=" + v + "\r\n");
        EXPECT_EQ(s.x, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.y, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.width, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.height, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.fontsize, c.expected) << '"' << v << '"';
        EXPECT_EQ(s.formattype, c.expected) << '"' << v << '"';
    }
    // No range check: a verse style the program does not have is kept.
    EXPECT_EQ(LoadLines("formattype=7\r\n").formattype, 7);
}

TEST_F(SettingsFile, KeysMatchExactlyAtTheStartOfTheLine) {
    const GuiSettings s = LoadLines(
        " formattype=0\r\n"
        "formattype =0\r\n"
        "FormatType=0\r\n"
        "formattype:0\r\n"
        "; formattype=0\r\n"
        "\r\n"
        "colour=#FFFFFF\r\n"
        "fontnames=Wrong\r\n"
        "x\r\n");
    EXPECT_EQ(s.formattype, 2);
    EXPECT_EQ(s.fontname, "Georgia");
    EXPECT_EQ(s.x, 0);
}

TEST_F(SettingsFile, LaterLinesOfAKeyWin) {
    const GuiSettings s = LoadLines(
        "formattype=0\r\n"
        "fontname=Arial\r\n"
        "formattype=1\r\n"
        "fontname=\r\n"
        "fontsize=30\r\n"
        "fontsize=9\r\n");
    EXPECT_EQ(s.formattype, 1);
    EXPECT_EQ(s.fontname, "");
    EXPECT_EQ(s.fontsize, 9);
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
        const GuiSettings s = LoadLines(std::string("bgcolor=") + c.value + "\r\n");
        EXPECT_EQ(s.bgcolor, c.expected) << c.value;
        EXPECT_EQ(s.BodyTag, "<body text=#000000 link=#000000>");
        EXPECT_EQ(s.HeadingStyle, OrangeHeadingStyle);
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
        const GuiSettings s = LoadLines(c.lines);
        EXPECT_EQ(s.fontcolor, c.colour) << c.lines;
        EXPECT_EQ(s.BodyTag, c.bodyTag) << c.lines;
        EXPECT_EQ(s.HeadingStyle, "") << c.lines;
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
    const GuiSettings s = Load();
    EXPECT_FALSE(s.brackets);
    EXPECT_EQ(s.fontsize, 12);
    EXPECT_EQ(s.fontname, "Noto Serif");
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.fontcolor, (Colour{0x12, 0x34, 0x56}));

    // The last line of a CR LF file without its line end.
    const GuiSettings crlf = LoadLines("formattype=1\r\nfontsize=24");
    EXPECT_EQ(crlf.formattype, 1);
    EXPECT_EQ(crlf.fontsize, 24);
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
        const GuiSettings s = LoadLines("htmlbackgroundimage=" + c.value + "\r\n");
        EXPECT_EQ(s.HasBackgroundImage, !c.expected.empty()) << c.value;
        EXPECT_EQ(s.htmlbackgroundimage, c.expected) << c.value;
        EXPECT_EQ(s.HeadingStyle, c.expected.empty() ? std::string(OrangeHeadingStyle) : "") << c.value;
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
        GuiSettings s = LoadLines("parallelbible=" + c.value + "\r\n");
        EXPECT_EQ(s.ParallelMode, !c.expected.empty()) << c.value;
        EXPECT_EQ(s.parallelbible, c.expected) << c.value;
        if (s.ParallelMode) {
            ASSERT_EQ(s.ParallelVerses.size(), static_cast<std::size_t>(VerseCount));
            EXPECT_EQ(s.ParallelVerses[0], "Genese 1:1 Au commencement\r");
            EXPECT_EQ(s.ParallelBookNames[0], "Genese");
        }
        // A Bible that was dropped is not written again.
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath)->find("parallelbible=") != std::string::npos, !c.expected.empty()) << c.value;
    }
}

// A Bible that is there but cannot be read: its path is kept in memory,
// nothing is loaded and the next save leaves the key out.
TEST_F(SettingsFile, UnreadableParallelBibleIsKeptButNotLoaded) {
    const std::string bible = folder + "locked.qmpar";
    WriteFile(bible, "Genese 1:1 Au commencement\r\n");
    ASSERT_EQ(::chmod(bible.c_str(), 0), 0);
    OpenToEveryone(folder);

    AsOrdinaryUser([&] {
        GuiSettings s = LoadLines("parallelbible=" + bible + "\r\n");
        EXPECT_FALSE(s.ParallelMode);
        EXPECT_EQ(s.parallelbible, bible);
        ASSERT_TRUE(SaveSettings(s));
        EXPECT_EQ(ReadFile(iniPath)->find("parallelbible="), std::string::npos);
    });
}

TEST_F(SettingsFile, ASecondParallelBibleLineReplacesTheFirst) {
    WriteFile(folder + "a.qmpar", "Aaa 1:1 a\n");
    WriteFile(folder + "b.qmpar", "Bbb 1:1 b\n");
    const GuiSettings s = LoadLines("parallelbible=" + folder + "a.qmpar\r\nparallelbible=" + folder + "b.qmpar\r\n");
    EXPECT_TRUE(s.ParallelMode);
    EXPECT_EQ(s.parallelbible, folder + "b.qmpar");
    EXPECT_EQ(s.ParallelVerses[0], "Bbb 1:1 b");
    EXPECT_EQ(s.ParallelBookNames[0], "Bbb");

    const GuiSettings dropped = LoadLines("parallelbible=" + folder + "a.qmpar\r\nparallelbible=/gone.qmpar\r\n");
    EXPECT_FALSE(dropped.ParallelMode);
    EXPECT_EQ(dropped.parallelbible, "");
}

TEST_F(SettingsFile, ASettingsFileThatIsAFolderCountsAsMissing) {
    std::filesystem::create_directory(iniPath);
    WriteFile(folder + "quillmere_default1080p.jpg", "jpeg");
    const GuiSettings s = Load();
    EXPECT_TRUE(s.HasBackgroundImage);
}

TEST_F(SettingsFile, BinaryGarbageIsReadWithoutHarm) {
    std::string junk;
    for (int i = 0; i < 70000; ++i) junk += static_cast<char>((i * 7919) % 256);
    WriteFile(iniPath, junk + "\nformattype=1\r\n" + std::string(100000, 'z'));
    const GuiSettings s = Load();
    EXPECT_EQ(s.formattype, 1);
    EXPECT_EQ(s.fontname, "Georgia");
}

// ---- one line at a time (the command-line tool's --set) --------------------

TEST_F(SettingsFile, ApplySettingsLineIsTheReader) {
    GuiSettings s = Load();
    EXPECT_TRUE(ApplySettingsLine(s, "formattype=0"));
    EXPECT_TRUE(ApplySettingsLine(s, "fontcolor=#FF0000"));
    EXPECT_TRUE(ApplySettingsLine(s, "parallelbible=/nowhere/x.qmpar"));
    EXPECT_FALSE(ApplySettingsLine(s, ";formattype=1"));
    EXPECT_FALSE(ApplySettingsLine(s, "unknown=1"));
    EXPECT_FALSE(ApplySettingsLine(s, ""));
    EXPECT_EQ(s.formattype, 0);
    EXPECT_EQ(s.BodyTag, "<body text=#FF0000 link=#FF0000>");
    EXPECT_EQ(s.HeadingStyle, "");
    EXPECT_FALSE(s.ParallelMode);
}

TEST_F(SettingsFile, ReadSettingsFileOverTheRecordAsItStands) {
    const std::string other = folder + "other.ini";
    WriteFile(other, "fontsize=20\r\n");
    GuiSettings s = Load();
    s.formattype = 0;
    EXPECT_TRUE(ReadSettingsFile(s, other));
    EXPECT_EQ(s.fontsize, 20);
    EXPECT_EQ(s.formattype, 0);
    EXPECT_FALSE(ReadSettingsFile(s, folder + "missing.ini"));
    EXPECT_EQ(s.fontsize, 20);
}

}  // namespace
}  // namespace quillmere
