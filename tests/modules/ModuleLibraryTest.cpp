// The installed modules as the library gives them: the list, a Bible in the
// built-in verse order, commentary entries where they belong, and broken
// modules.
#include <gtest/gtest.h>

#include <algorithm>

#include "ModuleFixture.h"
#include "modules/IndexDriver.h"
#include "modules/Modules.h"
#include "modules/VerseNumbering.h"

namespace quillmere::test {
namespace {

VerseIndex Verse(int book, int chapter, int verse) { return BuiltInVerseIndex(book, chapter, verse); }
constexpr int Genesis = 0, Psalms = 18, Luke = 41, John = 42, ThirdJohn = 63, Revelation = 65;

class ModuleLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "engWEB2015eb.conf", "mhcc.conf", "tdavid.conf");
        const fs::path root = FreshFolder("library");
        for (const char* conf : {"spaRV1909eb.conf", "engWEB2015eb.conf", "mhcc.conf", "tdavid.conf", "nave.conf"})
            AddSystemModule(root / "system", conf);
        UseModuleFolders(root / "system", root / "home");
    }
};

TEST_F(ModuleLibraryTest, ListsTheModulesWithWhatThePageShows) {
    const std::vector<ModuleInfo> modules = InstalledModules();
    std::vector<std::string> names;
    for (const ModuleInfo& m : modules) names.push_back(m.name);
    // Bibles, then commentaries, then dictionaries, each by name.
    EXPECT_EQ(names, (std::vector<std::string>{"engWEB2015eb", "spaRV1909eb", "MHCC", "TDavid", "Nave"}));
    const ModuleInfo& rv = modules[1];
    EXPECT_EQ(rv.kind, ModuleKind::Bible);
    EXPECT_EQ(rv.language, "es");
    EXPECT_EQ(rv.version, "2.60");
    EXPECT_EQ(rv.licence, "Public Domain");
    EXPECT_EQ(rv.versification, "KJV");
    EXPECT_FALSE(rv.inUserFolder);
    EXPECT_EQ(modules[0].versification, "NRSVA");
    EXPECT_EQ(modules[2].kind, ModuleKind::Commentary);
    EXPECT_EQ(modules[4].kind, ModuleKind::Dictionary);
    EXPECT_EQ(DefaultCommentary(), "MHCC");
    EXPECT_FALSE(FindModule("NoSuchModule"));
}

TEST_F(ModuleLibraryTest, BibleLinesFollowTheBuiltInOrderInTheModulesLanguage) {
    const ModuleBibleText rv = ReadBibleModule("spaRV1909eb");
    ASSERT_EQ(rv.error, "");
    ASSERT_EQ(rv.lines.size(), static_cast<std::size_t>(VerseCount));
    EXPECT_TRUE(rv.lines[Verse(John, 3, 16)].starts_with("Juan 3:16 Porque de tal manera amó Dios al mundo, "));
    EXPECT_TRUE(rv.lines[0].starts_with("Génesis 1:1 EN el principio")) << rv.lines[0];
    EXPECT_TRUE(rv.lines[VerseCount - 1].starts_with("Apocalipsis 22:21 ")) << rv.lines[VerseCount - 1];
    // Markup and notes are gone.
    for (const std::string& line : rv.lines) ASSERT_EQ(line.find('<'), std::string::npos) << line;
}

// The World English Bible is numbered as the NRSVA: the library's mapping
// puts its verses on the built-in ones.
TEST_F(ModuleLibraryTest, OtherVersificationsAreMappedToTheBuiltInVerses) {
    const ModuleBibleText web = ReadBibleModule("engWEB2015eb");
    ASSERT_EQ(web.error, "");
    struct Case {
        VerseIndex verse;
        const char* begins;
        const char* holds;  // text that stands elsewhere in the NRSVA
    };
    const Case cases[] = {
        // NRSVA 3 John 1:15 is the end of the built-in 1:14.
        {Verse(ThirdJohn, 1, 14), "III John 1:14 but I hope to see you soon.", "Greet the friends by name."},
        // NRSVA Revelation 12:18 begins the built-in 13:1.
        {Verse(Revelation, 13, 1), "Revelation of John 13:1 Then I stood on the sand of the sea.", "ten horns"},
        {Verse(Psalms, 23, 1), "Psalms 23:1 Yahweh is my shepherd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begins);
        EXPECT_TRUE(web.lines[c.verse].starts_with(c.begins)) << web.lines[c.verse];
        EXPECT_NE(web.lines[c.verse].find(c.holds), std::string::npos);
    }
}

TEST_F(ModuleLibraryTest, ReadingWhatIsNoBibleSaysSo) {
    EXPECT_EQ(ReadBibleModule("MHCC").error, "The module \"MHCC\" is no Bible.");
    EXPECT_EQ(ReadBibleModule("Gone").error, "No Bible module named \"Gone\" is installed.");
    EXPECT_EQ(ReadCommentary("spaRV1909eb", {0}).error, "The module \"spaRV1909eb\" is no commentary.");
}

std::string EntryText(const CommentaryEntry& e) { return PlainText(e.pieces); }

// Debian's Matthew Henry module names the zCom4 driver for an index of
// zCom entries; read as written, each entry stands where it belongs.
TEST_F(ModuleLibraryTest, MatthewHenrysEntriesStandAtTheirVerses) {
    struct Case {
        VerseIndex verse;
        VerseIndex first, last;  // the entry's verses
        const char* begins;      // the entry's plain text
    };
    const Case cases[] = {
        {Verse(Genesis, 1, 2), Verse(Genesis, 1, 2), Verse(Genesis, 1, 2), "Genesis Genesis is a name"},
        {Verse(Genesis, 1, 3), Verse(Genesis, 1, 3), Verse(Genesis, 1, 3), "Verses 3-5 God said"},
        {Verse(Luke, 14, 1), Verse(Luke, 14, 1), Verse(Luke, 14, 1), "Chapter 14 Chapter Outline"},
        // Read as the configuration says, Luke 14:9 gave John's introduction.
        {Verse(Luke, 14, 9), Verse(Luke, 14, 9), Verse(Luke, 14, 9), "Verses 7-14 Even in the common"},
        {Verse(John, 1, 1), Verse(John, 1, 1), Verse(John, 1, 1), "John The apostle and evangelist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.begins);
        const CommentaryText text = ReadCommentary("MHCC", {c.verse});
        ASSERT_EQ(text.error, "");
        const auto entry = std::find_if(text.entries.begin(), text.entries.end(),
                                        [](const CommentaryEntry& e) { return e.introduction == 0; });
        ASSERT_NE(entry, text.entries.end());
        EXPECT_EQ(entry->first, c.first);
        EXPECT_TRUE(EntryText(*entry).starts_with(c.begins)) << EntryText(*entry).substr(0, 80);
    }
    // John's introduction is nowhere in Luke.
    std::vector<VerseIndex> luke14;
    for (int v = 1; v <= 35; ++v) luke14.push_back(Verse(Luke, 14, v));
    for (const CommentaryEntry& e : ReadCommentary("MHCC", luke14).entries)
        EXPECT_EQ(EntryText(e).find("The apostle and evangelist, John"), std::string::npos);
}

// Verses the module links to one entry show it once; verses without an
// entry are named.
TEST_F(ModuleLibraryTest, LinkedVersesShareAnEntryAndMissingOnesAreNamed) {
    std::vector<VerseIndex> john3;
    for (int v = 1; v <= 22; ++v) john3.push_back(Verse(John, 3, v));
    const CommentaryText text = ReadCommentary("MHCC", john3);
    ASSERT_EQ(text.entries.size(), 2u);
    EXPECT_EQ(text.entries[0].first, Verse(John, 3, 1));
    EXPECT_EQ(text.entries[0].last, Verse(John, 3, 8));
    EXPECT_NE(EntryText(text.entries[0]).find("Verses 1-8"), std::string::npos);
    EXPECT_EQ(text.entries[1].first, Verse(John, 3, 22));
    // The module holds nothing for John 3:9-21.
    EXPECT_EQ(text.missing.size(), 13u);
    EXPECT_EQ(text.missing.front(), Verse(John, 3, 9));
}

TEST_F(ModuleLibraryTest, PreVerseTitlesOfTheTreasuryOfDavidAreKept) {
    const CommentaryText text = ReadCommentary("TDavid", {Verse(Psalms, 23, 1)});
    ASSERT_EQ(text.error, "");
    ASSERT_FALSE(text.entries.empty());
    EXPECT_TRUE(EntryText(text.entries.front()).starts_with("Psalm 23 OVERVIEW")) << EntryText(text.entries.front()).substr(0, 60);
    EXPECT_EQ(text.entries.front().pieces[0].kind, EntryPiece::Kind::BoldOpen);
}

TEST(ModuleIndexTest, TheIndexSizesTellTheDriver) {
    const fs::path root = FreshFolder("index");
    struct Case {
        const char* name;
        const char* driver;
        std::uintmax_t otSize, ntSize;
        const char* corrected;
    };
    const Case cases[] = {
        {"10-byte entries under zCom4", "zCom4", 241150, 82460, "zCom"},
        {"10-byte entries under zText4", "zText4", 241150, 82460, "zText"},
        {"12-byte entries fit zCom4", "zCom4", 289380, 98952, ""},
        {"the driver without 4 is left", "zCom", 241150, 82460, ""},
        {"sizes of neither kind are left", "zCom4", 1001, 1001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = root / c.name;
        fs::create_directories(data);
        fs::resize_file((WriteText(data / "ot.bzv", ""), data / "ot.bzv"), c.otSize);
        fs::resize_file((WriteText(data / "nt.bzv", ""), data / "nt.bzv"), c.ntSize);
        EXPECT_EQ(CorrectedDriver(c.driver, data.string()), c.corrected);
    }
    EXPECT_EQ(CorrectedDriver("zCom4", (root / "missing").string()), "");
}

// A module whose files are missing or broken, or whose format the library
// does not know, gives a message and leaves the others readable.
TEST(BrokenModuleTest, BrokenModulesGiveMessages) {
    QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf");
    const fs::path root = FreshFolder("broken");
    AddSystemModule(root / "system", "spaRV1909eb.conf");
    WriteText(root / "system/mods.d/nofiles.conf",
              "[NoFiles]\nDataPath=./modules/texts/ztext/nofiles/\nModDrv=zText\nLang=de\nDescription=No files\n");
    WriteText(root / "system/mods.d/garbage.conf",
              "[Garbage]\nDataPath=./modules/texts/ztext/garbage/\nModDrv=zText\nDescription=Garbage\n");
    for (const char* file : {"ot.bzs", "ot.bzv", "ot.bzz", "nt.bzs", "nt.bzv", "nt.bzz"})
        WriteText(root / "system/modules/texts/ztext/garbage" / file, std::string(997, '\xA5'));
    WriteText(root / "system/mods.d/unknown.conf",
              "[Unknown]\nDataPath=./modules/texts/foo/unknown/\nModDrv=FancyFormat9\nDescription=Unknown\n");
    WriteText(root / "system/mods.d/notaconf.conf", std::string("\x00\x01[[[=\n=]]\n", 10));
    UseModuleFolders(root / "system", root / "home");

    EXPECT_TRUE(FindModule("spaRV1909eb"));
    EXPECT_FALSE(FindModule("Unknown")) << "a module in an unknown format is not offered";
    for (const char* name : {"NoFiles", "Garbage"}) {
        SCOPED_TRACE(name);
        const ModuleBibleText text = ReadBibleModule(name);
        EXPECT_NE(text.error, "");
        EXPECT_TRUE(text.lines.empty());
    }
    EXPECT_EQ(ReadBibleModule("Unknown").error, "No Bible module named \"Unknown\" is installed.");
    EXPECT_EQ(ReadBibleModule("spaRV1909eb").error, "");
}

// Verse pages and a cached parallel Bible learn of the modules from their
// configuration files, without the library: what they read must be what
// the library sees, for the real modules and for files written oddly.
TEST(ConfiguredModulesTest, TheConfigurationFilesTellWhatTheLibrarySees) {
    QUILLMERE_NEEDS_MODULES("spaRV1909eb.conf", "engWEB2015eb.conf", "mhcc.conf", "tdavid.conf", "nave.conf");
    const fs::path root = FreshFolder("confs");
    for (const char* conf : {"spaRV1909eb.conf", "engWEB2015eb.conf", "mhcc.conf", "tdavid.conf", "nave.conf"})
        AddSystemModule(root / "system", conf);
    // A continued description, no language, no version, a section that is
    // no module, a driver the library has no module for, carriage returns.
    WriteText(root / "system/mods.d/odd.conf",
              "[Globals]\nSomething=else\n\n[Odd]\r\nDataPath=./modules/comments/zcom/mhcc/\r\nModDrv=zCom4\r\n"
              "Description=Two \\\nlines\r\n[Strange]\nDataPath=./x/\nModDrv=NoSuchDriver\n");
    // A user's own commentary, read in a home of its own (the library
    // keeps a copy of a second folder's configuration it never frees, which
    // the sanitizer build would report).
    AddSystemModule(root / "user/.sword", "tdavid.conf");
    fs::remove(root / "user/.sword/mods.d/tdavid.conf");
    WriteText(root / "user/.sword/mods.d/mine.conf",
              "[Mine]\nDataPath=./modules/comments/zcom/tdavid/\nModDrv=zCom4\nLang=de\nVersion=1.0\n"
              "DistributionLicense=Copyrighted; Free non-commercial distribution\nDescription=Mine\n");

    auto compare = [] {
        const std::vector<ModuleInfo> library = InstalledModules();
        const std::vector<ModuleInfo> confs = ConfiguredModules();
        ASSERT_EQ(confs.size(), library.size());
        for (std::size_t i = 0; i < library.size(); ++i) {
            SCOPED_TRACE(library[i].name);
            EXPECT_EQ(confs[i].name, library[i].name);
            EXPECT_EQ(confs[i].description, library[i].description);
            EXPECT_EQ(confs[i].kind, library[i].kind);
            EXPECT_EQ(confs[i].language, library[i].language);
            EXPECT_EQ(confs[i].version, library[i].version);
            EXPECT_EQ(confs[i].licence, library[i].licence);
            EXPECT_EQ(confs[i].versification, library[i].versification);
            EXPECT_EQ(confs[i].folder, library[i].folder);
            EXPECT_EQ(confs[i].inUserFolder, library[i].inUserFolder);
        }
    };
    UseModuleFolders(root / "empty", root / "user");
    compare();
    EXPECT_TRUE(FindModule("Mine")->inUserFolder);
    EXPECT_EQ(FindModule("Mine")->language, "de");
    EXPECT_EQ(DefaultCommentary(), "Mine");
    UseModuleFolders(root / "system", root / "home");
    EXPECT_EQ(InstalledModules().size(), 6u);
    compare();
    EXPECT_EQ(DefaultCommentary(), "MHCC");
    EXPECT_FALSE(FindModule("Strange"));

    // The next process reads the same from the cache, and one that finds
    // the cache damaged reads the files again.
    auto names = [] {
        std::string all;
        for (const ModuleInfo& m : ConfiguredModules())
            all += m.name + ' ' + m.description + ' ' + m.folder + ' ' + m.language + '\n';
        return all;
    };
    const std::string first = names();
    const fs::path cache = fs::path(ModuleCacheFolder()) / "configurations";
    ASSERT_TRUE(fs::exists(cache));
    ForgetConfiguredModules();
    EXPECT_EQ(names(), first);
    for (const std::string& damage : {std::string(), ReadText(cache).substr(0, 150), std::string("\x01\t\t\n")}) {
        WriteText(cache, damage);
        ForgetConfiguredModules();
        EXPECT_EQ(names(), first);
    }
    // Removed behind the program's back: a reload reads the files again.
    fs::remove(root / "system/mods.d/mhcc.conf");
    ReloadModules();
    EXPECT_EQ(DefaultCommentary(), "Odd");
    ForgetConfiguredModules();
    EXPECT_EQ(DefaultCommentary(), "Odd");
}

}  // namespace
}  // namespace quillmere::test
