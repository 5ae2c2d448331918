#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "settings/SettingsFile.h"
#include "tests/settings/SettingsTestFiles.h"

namespace quillmere {
namespace {

using testfiles::FreshTestFolder;
using testfiles::ReadFile;

TEST(Paths, DirectoryAndFileNameParts) {
    struct Case {
        const char* path;
        const char* directory;
        const char* fileName;
    };
    const Case cases[] = {
        {"/usr/bin/quillmere", "/usr/bin/", "quillmere"},
        {"/home/me/My Bible/quillmere", "/home/me/My Bible/", "quillmere"},
        {"quillmere", "", ""},
        {"", "", ""},
        {"/", "/", ""},
        {"bin/", "bin/", ""},
        {"./quillmere", "./", "quillmere"},
        {"/a//b", "/a//", "b"},
#ifdef _WIN32
        // Either separator on Windows.
        {"C:\\Bibles\\de.qmpar", "C:\\Bibles\\", "de.qmpar"},
        {"C:\\Program Files/Quillmere\\quillmere.exe", "C:\\Program Files/Quillmere\\", "quillmere.exe"},
        {"D:de.qmpar", "", ""},
#else
        {"C:\\Bibles\\de.qmpar", "", ""},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.fileName) << c.path;
    }
}

#ifdef _WIN32

// Windows: installed below the user's Programs folder or Program Files, the
// settings go to %APPDATA%\Quillmere\; run from any other folder, beside the
// program. Folders compare without case and with either separator.
TEST(Paths, SettingsFilePlaceOnWindows) {
    struct Case {
        const char* programDir;
        const char* expected;
        bool beside;
    };
    SettingsEnvironment env;
    env.appData = "C:\\Users\\Me\\AppData\\Roaming\\";
    env.programFolders = {"C:\\Users\\Me\\AppData\\Local\\Programs\\", "C:\\Program Files\\"};
    const std::string user = "C:\\Users\\Me\\AppData\\Roaming\\Quillmere\\QuillmereGUI.ini";
    const Case cases[] = {
        {"C:\\Users\\Me\\AppData\\Local\\Programs\\Quillmere\\", user.c_str(), false},
        {"c:\\users\\me\\appdata\\local\\programs\\quillmere\\", user.c_str(), false},
        {"C:/Program Files/Quillmere/", user.c_str(), false},
        {"C:\\Program Files\\Quillmere\\", user.c_str(), false},
        {"C:\\Program Files (x86)\\Quillmere\\", "C:\\Program Files (x86)\\Quillmere\\QuillmereGUI.ini", true},
        {"D:\\Portable\\Quillmere\\", "D:\\Portable\\Quillmere\\QuillmereGUI.ini", true},
        {"C:\\Users\\Me\\AppData\\Local\\ProgramsOld\\Q\\", "C:\\Users\\Me\\AppData\\Local\\ProgramsOld\\Q\\QuillmereGUI.ini",
         true},
    };
    for (const Case& c : cases) {
        FileLocations s;
        s.programDir = c.programDir;
        LocateSettingsFile(s, env);
        EXPECT_EQ(s.settingsFile, c.expected) << c.programDir;
        EXPECT_EQ(s.settingsBesideProgram, c.beside) << c.programDir;
    }
    // A drive's root as a program folder would take in every program.
    SettingsEnvironment root = env;
    root.programFolders = {"D:\\"};
    EXPECT_FALSE(IsInsideSystemProgramFolder("D:\\Portable\\", root));
    // No application data folder known: beside the program.
    SettingsEnvironment none;
    none.programFolders = env.programFolders;
    FileLocations s;
    s.programDir = "C:\\Program Files\\Quillmere\\";
    LocateSettingsFile(s, none);
    EXPECT_EQ(s.settingsFile, "C:\\Program Files\\Quillmere\\QuillmereGUI.ini");
    EXPECT_TRUE(s.settingsBesideProgram);
}

// The process's own folders come from the system: both known, the settings
// folder inside the application data folder.
TEST(Paths, ProcessEnvironmentOnWindows) {
    const SettingsEnvironment env = ProcessSettingsEnvironment();
    ASSERT_FALSE(env.appData.empty());
    EXPECT_EQ(env.appData.back(), '\\');
    ASSERT_FALSE(env.programFolders.empty());
    EXPECT_EQ(UserSettingsFolder(env), env.appData + "Quillmere\\");
}

// Settings kept in a folder named in Greek and Hebrew (as a user's name may
// be) are saved and read again: the names go to the system as UTF-8 made wide.
TEST(Paths, InstalledProgramKeepsItsSettingsInAFolderOfAnyName) {
    const std::string folder = FreshTestFolder();
    SettingsEnvironment env;
    env.appData = folder + "\xce\x9b\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 \xd7\x93\xd7\x91\xd7\xa8\\";
    env.programFolders = {"C:\\Program Files\\"};
    Settings s;
    LoadSettings(s, "C:\\Program Files\\Quillmere\\quillmere.exe", {}, env);
    EXPECT_EQ(s.files.settingsFile, env.appData + "Quillmere\\QuillmereGUI.ini");
    s.preferences.verseStyle = VerseStyle::ReferenceFirst;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_TRUE(FileExists(s.files.settingsFile));
    Settings next;
    LoadSettings(next, "C:\\Program Files\\Quillmere\\quillmere.exe", {}, env);
    EXPECT_EQ(next.preferences.verseStyle, VerseStyle::ReferenceFirst);
    // The folder has the name in the system's wide characters, not the
    // UTF-8 bytes taken as the code page.
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        found = found || entry.path().filename().wstring() == L"\u039b\u03cc\u03b3\u03bf\u03c2 \u05d3\u05d1\u05e8";
    EXPECT_TRUE(found);
}

#else

TEST(Paths, SettingsFilePlace) {
    struct Case {
        const char* programDir;
        SettingsEnvironment env;
        const char* expected;
        bool beside;
    };
    const SettingsEnvironment plain{"", "/home/me", "/usr/local"};
    const Case cases[] = {
        {"/home/me/quillmere/", plain, "/home/me/quillmere/QuillmereGUI.ini", true},
        {"/usr/bin/", plain, "/home/me/.config/quillmere/QuillmereGUI.ini", false},
        {"/usr/local/bin/", {"", "/home/me", "/usr/local"}, "/home/me/.config/quillmere/QuillmereGUI.ini", false},
        {"/opt/quillmere/bin/", plain, "/home/me/.config/quillmere/QuillmereGUI.ini", false},
        {"/opt/quillmere/bin/", {"/xdg/conf", "/home/me", ""}, "/xdg/conf/quillmere/QuillmereGUI.ini", false},
        {"/usr/bin/", {"/xdg/conf/", "/home/me", ""}, "/xdg/conf/quillmere/QuillmereGUI.ini", false},
        // XDG_CONFIG_HOME empty or relative counts as unset.
        {"/usr/bin/", {"", "/root/", ""}, "/root/.config/quillmere/QuillmereGUI.ini", false},
        {"/usr/bin/", {"conf", "/home/me", ""}, "/home/me/.config/quillmere/QuillmereGUI.ini", false},
        // The install prefix is a folder of its own.
        {"/home/me/inst/bin/", {"", "/home/me", "/home/me/inst"}, "/home/me/.config/quillmere/QuillmereGUI.ini",
         false},
        {"/home/me/inst/bin/", {"", "/home/me", "/home/me/inst/"}, "/home/me/.config/quillmere/QuillmereGUI.ini",
         false},
        {"/home/me/inst2/bin/", {"", "/home/me", "/home/me/inst"}, "/home/me/inst2/bin/QuillmereGUI.ini", true},
        // Folders are compared as folders, with case.
        {"/usr2/bin/", plain, "/usr2/bin/QuillmereGUI.ini", true},
        {"/home/me/usr/bin/", plain, "/home/me/usr/bin/QuillmereGUI.ini", true},
        {"/USR/bin/", plain, "/USR/bin/QuillmereGUI.ini", true},
        {"/optional/bin/", plain, "/optional/bin/QuillmereGUI.ini", true},
        // A prefix of "/" would take in every program; it is not used.
        {"/home/me/quillmere/", {"", "/home/me", "/"}, "/home/me/quillmere/QuillmereGUI.ini", true},
        // No user folder known: the settings stay beside the program.
        {"/usr/bin/", {"", "", ""}, "/usr/bin/QuillmereGUI.ini", true},
        {"", plain, "QuillmereGUI.ini", true},
    };
    for (const Case& c : cases) {
        FileLocations s;
        s.programDir = c.programDir;
        LocateSettingsFile(s, c.env);
        EXPECT_EQ(s.settingsFile, c.expected) << c.programDir << " prefix " << c.env.installPrefix;
        EXPECT_EQ(s.settingsBesideProgram, c.beside) << c.programDir << " prefix " << c.env.installPrefix;
    }
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, ProcessEnvironment) {
    {
        ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
        ScopedVariable home("HOME", "/home/tester");
        FileLocations s;
        s.programDir = "/usr/bin/";
        LocateSettingsFile(s);
        EXPECT_EQ(s.settingsFile, "/home/tester/.config/quillmere/QuillmereGUI.ini");
        EXPECT_FALSE(s.settingsBesideProgram);
    }
    {
        ScopedVariable xdg("XDG_CONFIG_HOME", "/var/tmp/conf");
        ScopedVariable home("HOME", "/home/tester");
        FileLocations s;
        s.programDir = "/opt/quillmere/";
        LocateSettingsFile(s);
        EXPECT_EQ(s.settingsFile, "/var/tmp/conf/quillmere/QuillmereGUI.ini");
    }
    {
        // Without HOME the password database still knows the home folder.
        ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
        ScopedVariable home("HOME", nullptr);
        const SettingsEnvironment env = ProcessSettingsEnvironment();
        EXPECT_TRUE(env.xdgConfigHome.empty());
        EXPECT_TRUE(env.home.empty() || env.home.front() == '/') << env.home;
    }
    // The folder the program is built to be installed in counts as a
    // system program folder.
    const SettingsEnvironment env = ProcessSettingsEnvironment();
    ASSERT_FALSE(env.installPrefix.empty());
    EXPECT_TRUE(IsInsideSystemProgramFolder(env.installPrefix + "/bin/", env));
}

// An installed program: its settings folder is made at the first save and
// found again at the next start.
TEST(Paths, InstalledProgramKeepsItsSettingsInTheUserFolder) {
    const std::string folder = FreshTestFolder();
    const SettingsEnvironment env{folder + "conf", "/home/nobody", ""};
    const std::string expected = folder + "conf/quillmere/QuillmereGUI.ini";

    Settings s;
    LoadSettings(s, "/usr/bin/quillmere", {}, env);
    EXPECT_EQ(s.files.programDir, "/usr/bin/");
    EXPECT_EQ(s.files.settingsFile, expected);
    EXPECT_FALSE(s.files.settingsBesideProgram);
    EXPECT_FALSE(std::filesystem::exists(folder + "conf"));

    s.preferences.verseStyle = VerseStyle::ReferenceFirst;
    ASSERT_TRUE(SaveSettings(s));
    ASSERT_TRUE(ReadFile(expected).has_value());
    struct stat info {};
    ASSERT_EQ(::stat((folder + "conf/quillmere").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    Settings next;
    LoadSettings(next, "/usr/bin/quillmere", {}, env);
    EXPECT_EQ(next.preferences.verseStyle, VerseStyle::ReferenceFirst);
}

#endif

TEST(Paths, FileExistsMeansARegularFile) {
    const std::string folder = FreshTestFolder();
    testfiles::WriteFile(folder + "file", "x");
    EXPECT_TRUE(FileExists(folder + "file"));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(folder + "missing"));
    EXPECT_FALSE(FileExists(""));
#ifdef _WIN32
    EXPECT_FALSE(FileExists("NUL"));
    // Bytes that are no UTF-8 name no file.
    EXPECT_FALSE(FileExists(folder + "\xff\xfe"));
#else
    EXPECT_FALSE(FileExists("/dev/null"));
#endif
}

}  // namespace
}  // namespace quillmere
