// An installed Bible module as the parallel Bible: the same verses as a
// .qmpar file made from it, cached for the next start, remembered by name
// in the settings file with the default commentary.
#include <gtest/gtest.h>

#include "../modules/ModuleFixture.h"
#include "settings/ParallelBible.h"
#include "settings/SettingsFile.h"

namespace quillmere::test {
namespace {

class ModuleParallelBibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "mhcc.conf");
        root_ = FreshFolder("parallel");
        AddSystemModule(root_ / "system", "spaRV1909eb.conf");
        AddSystemModule(root_ / "system", "mhcc.conf");
        UseModuleFolders(root_ / "system", root_ / "home");
    }
    fs::path CacheFile() const { return root_ / "home/.cache/quillmere/modules/spaRV1909eb.qmpar"; }
    fs::path root_;
};

TEST_F(ModuleParallelBibleTest, AModuleGivesTheVersesOfAFileMadeFromIt) {
    // The file, made through the library as a user would make one.
    const ModuleBibleText text = ReadBibleModule("spaRV1909eb");
    ASSERT_EQ(text.error, "");
    std::string lines;
    for (const std::string& line : text.lines) lines += line + "\n";
    const fs::path file = root_ / "rv.qmpar";
    WriteText(file, lines);
    ParallelBible fromFile;
    ASSERT_TRUE(fromFile.Load(file.string()));

    ParallelBible fromModule;
    ASSERT_TRUE(fromModule.Load("module:spaRV1909eb"));
    EXPECT_EQ(fromModule.Path(), "module:spaRV1909eb");
    EXPECT_EQ(fromModule.Verses(), fromFile.Verses());
    ASSERT_EQ(fromModule.BookNames().size(), 66u);
    EXPECT_TRUE(std::equal(fromModule.BookNames().begin(), fromModule.BookNames().end(), fromFile.BookNames().begin()));
    EXPECT_EQ(fromModule.BookNames()[0], "Génesis");
    EXPECT_EQ(fromModule.BookNames()[42], "Juan");
    EXPECT_TRUE(fs::exists(CacheFile()));
}

TEST_F(ModuleParallelBibleTest, ASecondLoadReadsTheCacheUntilTheModuleChanges) {
    ParallelBible first;
    ASSERT_TRUE(first.Load("module:spaRV1909eb"));
    // Marked, the cached file shows whether it is read.
    std::string cached = ReadText(CacheFile());
    cached.replace(0, cached.find('\n'), "Génesis 1:1 marked");
    WriteText(CacheFile(), cached);
    ParallelBible second;
    ASSERT_TRUE(second.Load("module:spaRV1909eb"));
    EXPECT_EQ(second.Verse(0), "Génesis 1:1 marked");

    // Lines an older program made (its stamp without this program's way of
    // reading the verses) are read again.
    const fs::path stampFile = CacheFile().string() + ".stamp";
    const std::string stamp = ReadText(stampFile);
    ASSERT_TRUE(stamp.starts_with("lines "));
    WriteText(stampFile, stamp.substr(stamp.find('\n') + 1));
    ParallelBible older;
    ASSERT_TRUE(older.Load("module:spaRV1909eb"));
    EXPECT_EQ(older.Verse(0), first.Verse(0));

    // A module installed again (another folder, another time) is read again.
    const fs::path moved = root_ / "system2";
    fs::create_directories(moved);
    AddSystemModule(moved, "spaRV1909eb.conf", true);
    UseModuleFolders(moved, root_ / "home");
    ParallelBible third;
    ASSERT_TRUE(third.Load("module:spaRV1909eb"));
    EXPECT_EQ(third.Verse(0), first.Verse(0));
}

TEST_F(ModuleParallelBibleTest, WhatCannotBeLoadedSaysWhy) {
    ParallelBible bible;
    EXPECT_FALSE(bible.Load("module:NoSuchBible"));
    EXPECT_EQ(bible.LoadError(), "No Bible module named \"NoSuchBible\" is installed.");
    EXPECT_FALSE(bible.Load("module:MHCC")) << "a commentary is no Bible";
    EXPECT_FALSE(bible.IsLoaded());
    EXPECT_TRUE(bible.Load("module:spaRV1909eb"));
    EXPECT_EQ(bible.LoadError(), "");
}

TEST_F(ModuleParallelBibleTest, TheSettingsFileKeepsTheModuleAndTheCommentaryByName) {
    Settings s;
    ResetSettings(s);
    for (const char* line : {"parallelbible=module:spaRV1909eb", "commentary=MHCC"}) ASSERT_TRUE(ApplySettingsLine(s, line));
    EXPECT_TRUE(s.parallelBible.IsLoaded());
    EXPECT_EQ(s.preferences.commentary, "MHCC");
    const std::string text = SettingsFileText(s, {});
    EXPECT_NE(text.find("\r\nparallelbible=module:spaRV1909eb\r\n"), std::string::npos);
    // The new key comes after all the others.
    EXPECT_TRUE(text.ends_with("\r\ncommentary=MHCC\r\n")) << text;

    // A module no longer installed is dropped, as a file that is gone.
    Settings gone;
    ResetSettings(gone);
    ApplySettingsLine(gone, "parallelbible=module:Gone");
    EXPECT_FALSE(gone.parallelBible.IsLoaded());
    EXPECT_EQ(SettingsFileText(gone, {}).find("parallelbible="), std::string::npos);
}

}  // namespace
}  // namespace quillmere::test
