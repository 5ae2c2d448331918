/*
 * Tests PersonalStore, which keeps bookmarks, notes and highlights in an SQLite file. The tests
 * cover records surviving reopening, a read-only open creating nothing, migration of a version 1
 * file, and a newer file being shown but never written. A damaged file is left as it is, set
 * aside, and restored from a backup, and backups are made at close and thinned to KeptBackups. On
 * POSIX, children made by fork() check that committed notes survive SIGKILL, that two writers lose
 * nothing, and, inside a mount namespace of their own, how a full disk and a read-only folder are
 * reported. Tests needing what the platform lacks skip themselves.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "StoreTestSupport.h"
#include "personal/PersonalStore.h"

namespace quillmere {
namespace {

using test::FileBytes;
using test::P;
using test::StoreFolder;

// Writes in one opening and checks everything in a later one, including the removal of a highlight
// from part of a range and the sort order of each list.
TEST(PersonalStore, KeepsEveryRecordAndAnyBytesAcrossOpenings) {
    const std::string path = StoreFolder("records") + "p.sqlite";
    // The explicit length of 9 keeps the embedded NUL and the high bytes. The 100000 trailing
    // characters check that long text is stored whole.
    const std::string oddLabel = std::string("<b>\"&'\0\xff\xfe", 9) + std::string(100000, 'x');
    // Markup in a note must be stored as plain bytes, not changed.
    const std::string note = "line one\nline two\r\n\ttabbed <script>alert(1)</script>";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write)) << store.Error();
        ASSERT_TRUE(store.AddBookmark(P("John 3:16"), oddLabel, "Gospels"));
        ASSERT_TRUE(store.AddBookmark(P("Ps 23"), "", ""));
        const auto id = store.AddNote(P("Rom 8:28-30"), note);
        ASSERT_TRUE(id);
        ASSERT_TRUE(store.SetHighlight(P("Gen 1:1-3"), "green"));
        // An empty colour removes the highlight, so of Gen 1:1-3 only verses 1 and 3 remain.
        ASSERT_TRUE(store.SetHighlight(P("Gen 1:2"), ""));  // taken off one verse
        // Id 1 is the John 3:16 bookmark, the first one added, as the checks after reopening show.
        ASSERT_TRUE(store.UpdateBookmark(1, "renamed", "Moved"));
    }
    PersonalStore store;
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Read)) << store.Error();
    const auto bookmarks = store.Bookmarks();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0].passage, P("Ps 23"));  // by folder: "" first
    EXPECT_EQ(bookmarks[1].label, "renamed");
    EXPECT_EQ(bookmarks[1].folder, "Moved");
    const auto notes = store.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, note);
    EXPECT_EQ(notes[0].passage, P("Rom 8:28-30"));
    const auto highlights = store.Highlights();
    ASSERT_EQ(highlights.size(), 2u);
    EXPECT_EQ(highlights[0].verse, P("Gen 1:1").first);
    EXPECT_EQ(highlights[1].verse, P("Gen 1:3").first);

    // A second store writes while the first is still open. The first must see the new note on its
    // next read, with no reopening.
    PersonalStore writer;
    ASSERT_TRUE(writer.Open(path, PersonalStore::Mode::Write));
    ASSERT_TRUE(writer.AddNote(P("Jn 1:1"), oddLabel));
    const auto both = store.Notes();  // in verse order: John before Romans
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both.front().text, oddLabel);
}

// In Read mode a missing file is not an error: the store opens empty and unwritable, and no file
// or folder is created.
TEST(PersonalStore, ReadingWhereNoDatabaseIsCreatesNothing) {
    const std::string folder = StoreFolder("missing");
    PersonalStore store;
    // The "none" subfolder does not exist, so nothing may be made on the way to the file.
    ASSERT_TRUE(store.Open(folder + "none/p.sqlite", PersonalStore::Mode::Read));
    EXPECT_TRUE(store.Bookmarks().empty());
    EXPECT_FALSE(store.Writable());
    store.Close();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(PersonalStore, MigratesAVersionOneFileKeepingItsRecords) {
    const std::string path = StoreFolder("migrate") + "p.sqlite";
    // Builds a version 1 file by hand: bookmarks without a folder column and note text in "body".
    // Verses are stored as keys, so 43003016-43003018 is John 3:16-18, 19023001-19023006 is Ps 23,
    // and 1001001 is verse index 0.
    ASSERT_TRUE(test::RunSql(path,
                             "CREATE TABLE bookmarks(id INTEGER PRIMARY KEY, first_verse INTEGER NOT NULL,"
                             " last_verse INTEGER NOT NULL, label TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL DEFAULT 0);"
                             "CREATE TABLE notes(id INTEGER PRIMARY KEY, first_verse INTEGER NOT NULL,"
                             " last_verse INTEGER NOT NULL, body TEXT NOT NULL);"
                             "CREATE TABLE highlights(verse INTEGER PRIMARY KEY, colour TEXT NOT NULL);"
                             "INSERT INTO bookmarks VALUES(7, 43003016, 43003018, 'old label', 1000);"
                             "INSERT INTO notes VALUES(3, 19023001, 19023006, 'an old note');"
                             "INSERT INTO highlights VALUES(1001001, 'pink');"
                             "PRAGMA user_version=1;"));
    // Only reading: the file is still brought up to date first.
    PersonalStore store;
    // Read mode still migrates, so an old file is always read through the current schema.
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Read)) << store.Error();
    const auto bookmarks = store.Bookmarks();
    ASSERT_EQ(bookmarks.size(), 1u);
    // The migrated bookmark keeps its id, label and created time and gets an empty folder.
    EXPECT_EQ(bookmarks[0], (Bookmark{7, P("John 3:16-18"), "old label", "", 1000}));
    ASSERT_EQ(store.Notes().size(), 1u);
    EXPECT_EQ(store.Notes()[0].passage, P("Ps 23"));
    EXPECT_EQ(store.Notes()[0].text, "an old note");
    EXPECT_EQ(store.Highlights(), (std::vector<Highlight>{{0, "pink"}}));
    store.Close();
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
    EXPECT_TRUE(store.AddBookmark(P("Jn 1:1"), "new", "folder"));
    store.Close();
    // RunSql gives false on an SQL error, as the next check shows, so this passing means the
    // migration added the folder column.
    EXPECT_TRUE(test::RunSql(path, "SELECT folder FROM bookmarks"));
    EXPECT_FALSE(test::RunSql(path, "PRAGMA user_version=1; SELECT nothing FROM nowhere"));
}

// A file whose user_version is above the store's own opens with Fault Newer. Reads work, writes
// are refused with a message, and the file's bytes do not change, even after Close.
TEST(PersonalStore, ANewerFileIsShownButNeverWritten) {
    const std::string path = StoreFolder("newer") + "p.sqlite";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
        ASSERT_TRUE(store.AddNote(P("Jn 1:1"), "kept"));
    }
    ASSERT_TRUE(test::RunSql(path, "PRAGMA user_version=9"));
    // Kept to prove that neither the refused write nor the Close touched the file.
    const std::string before = FileBytes(path);
    PersonalStore store;
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
    EXPECT_EQ(store.Fault(), StoreFault::Newer);
    EXPECT_EQ(store.Notes().size(), 1u);
    EXPECT_FALSE(store.AddNote(P("Jn 1:2"), "refused"));
    EXPECT_NE(store.Error().find("newer version"), std::string::npos) << store.Error();
    store.Close();
    EXPECT_EQ(FileBytes(path), before);
}

// Damaged files: not a database at all, and a database with pages
// overwritten. Each is refused with a message, left byte for byte as it
// was, can be kept aside, and the newest backup brings the data back.
TEST(PersonalStore, ADamagedFileIsLeftUntouchedAndTheBackupRestores) {
    const std::string folder = StoreFolder("damaged");
    const std::string path = folder + "p.sqlite";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
        // Three hundred notes of about 200 bytes each make the file larger than 40000 bytes, so
        // the overwritten range below lies inside it.
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store.AddNote(P("Jn 1:1"), "note " + std::to_string(i) + std::string(200, 'n')));
        // The one backup that each damage case restores from.
        ASSERT_TRUE(store.BackUp());
    }
    const std::vector<std::string> backups = BackupFiles(path);
    ASSERT_EQ(backups.size(), 1u);
    const std::string good = FileBytes(path);
    ASSERT_GT(good.size(), 40000u);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    std::string overwritten = good;
    // Only bytes 8192 to 39999 are changed, so the start of the file, with its SQLite header, is
    // kept. The file still looks like a database, but its pages hold garbage.
    for (std::size_t i = 8192; i < 40000; ++i) overwritten[i] = static_cast<char>(i * 7);
    // Five thousand bytes of a single repeated value: not a database at all.
    const Damage cases[] = {{"not a database", std::string(5000, '\x5a')}, {"pages overwritten", overwritten}};
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Both modes must refuse the file with Fault Damaged. A write on the store that failed to
        // open must fail too.
        for (auto mode : {PersonalStore::Mode::Read, PersonalStore::Mode::Write}) {
            PersonalStore store;
            EXPECT_FALSE(store.Open(path, mode));
            EXPECT_EQ(store.Fault(), StoreFault::Damaged) << store.Error();
            EXPECT_FALSE(store.AddNote(P("Jn 1:1"), "never written over a damaged file"));
        }
        EXPECT_EQ(FileBytes(path), c.bytes);

        // Returns the name it set the damaged file aside under, or an empty string on failure, and
        // that file must hold the damaged bytes.
        const std::string aside = KeepDamagedAside(path);
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(FileBytes(aside), c.bytes);
        // The message must mention the damage, where the damaged file was kept, and the backup
        // that can be restored.
        const std::string message = DamagedMessage(path, aside, BackupFiles(path));
        EXPECT_NE(message.find("damaged"), std::string::npos);
        EXPECT_NE(message.find(aside), std::string::npos);
        EXPECT_NE(message.find(backups.front()), std::string::npos);

        // BackupFiles lists the newest first, so front() is the latest backup.
        ASSERT_TRUE(RestoreBackup(backups.front(), path));
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write)) << store.Error();
        EXPECT_EQ(store.Notes().size(), 300u);
        // Removed so that the next damage case starts without an earlier file set aside.
        std::filesystem::remove(aside);
    }
}

TEST(PersonalStore, BacksUpAtCloseAtMostDailyAndKeepsTheLastFew) {
    const std::string folder = StoreFolder("backups");
    const std::string path = folder + "p.sqlite";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
    }
    EXPECT_TRUE(BackupFiles(path).empty()) << "nothing changed, nothing backed up";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
        // The first change, with no backup yet, makes one at close.
        ASSERT_TRUE(store.AddBookmark(P("Jn 1:1"), "", ""));
    }
    ASSERT_EQ(BackupFiles(path).size(), 1u) << "a change, and no backup yet";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
        // A second change within a day of the last backup makes no new one.
        ASSERT_TRUE(store.AddBookmark(P("Jn 1:2"), "", ""));
    }
    EXPECT_EQ(BackupFiles(path).size(), 1u) << "the backup is less than a day old";

    // Older backups, the oldest first gone once more than KeptBackups are there.
    // The backup made at close is given an older stamp of its own, so that
    // the new one below makes a file of its own whether or not the clock has
    // reached the next second since.
    std::filesystem::rename(BackupFiles(path).front(), path + ".backup-20250101-000000");
    // With these, seven stamped backups exist once BackUp adds one. The checks below hold only
    // when KeptBackups is 5: the 2020 and 2021 files go, and 2022 is the oldest kept.
    for (const char* stamp : {"20200101-000000", "20210101-000000", "20220101-000000", "20230101-000000",
                              "20240101-000000"}) {
        std::ofstream(path + ".backup-" + stamp) << "old";
    }
    // A name whose suffix is not a stamp is neither counted nor removed.
    std::ofstream(path + ".backup-notastamp") << "not a backup";
    PersonalStore store;
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
    ASSERT_TRUE(store.BackUp());
    const auto kept = BackupFiles(path);
    ASSERT_EQ(kept.size(), KeptBackups);
    EXPECT_EQ(kept.back(), path + ".backup-20220101-000000");
    EXPECT_TRUE(std::filesystem::exists(path + ".backup-notastamp"));
    PersonalStore copy;
    // The newest backup is a whole store in its own right, holding both bookmarks.
    ASSERT_TRUE(copy.Open(kept.front(), PersonalStore::Mode::Read));
    EXPECT_EQ(copy.Bookmarks().size(), 2u);
}

// A child writes numbered notes and reports each one after its commit; it is
// killed at a random moment. Every reported note is there afterwards and
// the file passes its integrity check when opened.
TEST(PersonalStore, EveryCommittedNoteSurvivesAKillAtARandomMoment) {
#ifdef _WIN32
    GTEST_SKIP() << "the writer killed at a random moment is a child made by fork(), which Windows lacks";
#else
    const std::string path = StoreFolder("killed") + "p.sqlite";
    // A fixed seed makes the kill moments repeatable from run to run.
    std::mt19937 random(20261217);
    int reported = 0;
    // Every round adds to the same file, so it also checks that a file left by a killed writer can
    // be opened and written again.
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        // The child writes one byte to the pipe for each note whose AddNote has returned.
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            PersonalStore store;
            // Exit codes tell the failures apart. The loop never ends by itself, so any exit at
            // all fails the WIFSIGNALED check below.
            if (!store.Open(path, PersonalStore::Mode::Write)) ::_exit(3);
            for (int i = 0;; ++i) {
                if (!store.AddNote(P("Gen 1:1"), "round " + std::to_string(round) + " note " + std::to_string(i)))
                    ::_exit(4);
                const char one = 1;
                if (::write(fds[1], &one, 1) != 1) ::_exit(5);
            }
        }
        ::close(fds[1]);
        // Lets the child write for between 5 and 120 ms, then kills it without warning.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 120)(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) reported += static_cast<int>(n);
        ::close(fds[0]);

        PersonalStore store;
        // Open must pass the integrity check on whatever the kill left behind.
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Read)) << store.Error();
        const std::size_t stored = store.Notes().size();
        // A note committed but killed before its report may be there too.
        EXPECT_GE(stored, static_cast<std::size_t>(reported));
        // The upper bound allows up to round + 1 notes that were stored but never reported.
        EXPECT_LE(stored, static_cast<std::size_t>(reported + round + 1));
        // Resetting to the stored count makes the next round's lower bound include notes that were
        // committed but never reported.
        reported = static_cast<int>(stored);
    }
    // Fewer than 13 notes over 12 rounds would mean the children hardly wrote.
    EXPECT_GT(reported, 12);
#endif
}

TEST(PersonalStore, TwoProcessesWriteAtOnceAndNothingIsLost) {
#ifdef _WIN32
    GTEST_SKIP() << "the two writers are children made by fork(), which Windows lacks";
#else
    const std::string path = StoreFolder("two") + "p.sqlite";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
    }
    constexpr int each = 150;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        if (children[c] == 0) {
            PersonalStore store;
            if (!store.Open(path, PersonalStore::Mode::Write)) ::_exit(3);
            for (int i = 0; i < each; ++i) {
                if (!store.AddNote(P("Jn 1:1"), "writer " + std::to_string(c))) ::_exit(4);
                // Both children set the same verse, so one highlight remains whichever write lands
                // last.
                if (!store.SetHighlight(P("Jn 1:1"), c == 0 ? "blue" : "pink")) ::_exit(5);
            }
            ::_exit(0);
        }
    }
    // A reader in this process sees the other copies' changes.
    PersonalStore reader;
    // Opened before the children finish, so it must notice changes made after it opened.
    ASSERT_TRUE(reader.Open(path, PersonalStore::Mode::Read));
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    // True after the children's writes. After the reads below, a second call with no new writes in
    // between gives false.
    EXPECT_TRUE(reader.ChangedElsewhere());
    EXPECT_EQ(reader.Notes().size(), 2u * each);
    EXPECT_EQ(reader.Highlights().size(), 1u);
    EXPECT_FALSE(reader.ChangedElsewhere());
#endif
}

// A full disk: a tmpfs of 1 MiB in a mount namespace of the child's own.
TEST(PersonalStore, AFullDiskFailsClearlyAndLosesNothingSaved) {
#ifdef _WIN32
    GTEST_SKIP() << "the full disk is a tmpfs in a Linux mount namespace";
#else
    const std::string folder = StoreFolder("full");
    // InChild runs the lambda in a child process and gives its return value. Each number names the
    // check that failed, and NoNamespace means the setup could not be made, so the test is
    // skipped.
    const int status = test::InChild([&] {
        if (!test::OwnMountNamespace()) return test::NoNamespace;
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) return test::NoNamespace;
        const std::string path = folder + "p.sqlite";
        PersonalStore store;
        if (!store.Open(path, PersonalStore::Mode::Write)) return 10;
        int saved = 0;
        const std::string text(3000, 'w');
        // Notes of about 3000 bytes are added until one fails. A thousand of them would be about 3
        // MB, more than the 1 MiB tmpfs holds.
        while (store.AddNote(P("Ps 119:1-176"), std::to_string(saved) + text)) {
            if (++saved > 1000) return 11;  // the disk never filled
        }
        // The failure must be reported as a full disk, with a message saying that earlier data is
        // kept.
        if (store.Fault() != StoreFault::Full) return 12;
        if (store.Error().find("disk is full") == std::string::npos) return 13;
        if (store.Error().find("Everything saved before is kept") == std::string::npos) return 14;
        store.Close();
        PersonalStore again;
        // The store must reopen for writing on the full disk.
        if (!again.Open(path, PersonalStore::Mode::Write)) return 17;  // and its integrity check passes
        const auto notes = again.Notes();
        // Exactly the notes that were accepted, and each with its own text in the order added. A
        // failed write must leave nothing partly saved.
        if (static_cast<int>(notes.size()) != saved) return 18;
        // At least 20 notes must fit, so a failure that comes too early does not pass.
        if (saved < 20) return 20;
        for (int i = 0; i < saved; ++i)
            if (notes[static_cast<std::size_t>(i)].text != std::to_string(i) + text) return 19;
        return 0;
    });
    if (status == test::NoNamespace) GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    EXPECT_EQ(status, 0);
#endif
}

// A read-only folder: a read-only bind mount in the child's own namespace
// (a permission alone does not stop root).
TEST(PersonalStore, AReadOnlyFolderIsReadAndRefusesChangesClearly) {
#ifdef _WIN32
    GTEST_SKIP() << "the read-only folder is a bind mount in a Linux mount namespace";
#else
    const std::string folder = StoreFolder("readonly");
    const std::string path = folder + "p.sqlite";
    {
        PersonalStore store;
        ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Write));
        ASSERT_TRUE(store.AddNote(P("Jn 1:1"), "saved before"));
    }
    const std::string before = FileBytes(path);
    const int status = test::InChild([&] {
        if (!test::OwnMountNamespace()) return test::NoNamespace;
        // A bind mount of the folder onto itself, remounted read-only, stops writes even for root.
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return test::NoNamespace;
        PersonalStore store;
        // Opening for writing may succeed or fail here. Either way the fault must be Unwritable,
        // and when it opens, the note must be readable and the write refused.
        if (store.Open(path, PersonalStore::Mode::Write)) {
            if (store.Notes().size() != 1) return 10;
            if (store.AddNote(P("Jn 1:2"), "refused")) return 11;
        }
        if (store.Fault() != StoreFault::Unwritable) return 12;
        if (store.Error().find("may not be written") == std::string::npos) return 13;
        PersonalStore fresh;
        // A new file cannot be made in a read-only folder either.
        if (fresh.Open(folder + "new/p.sqlite", PersonalStore::Mode::Write)) return 14;
        if (fresh.Fault() != StoreFault::Unwritable) return 15;
        return 0;
    });
    if (status == test::NoNamespace) GTEST_SKIP() << "no mount namespace for a read-only mount here";
    EXPECT_EQ(status, 0);
    // Checked outside the child: the file is byte for byte unchanged and still reads.
    EXPECT_EQ(FileBytes(path), before);
    PersonalStore store;
    ASSERT_TRUE(store.Open(path, PersonalStore::Mode::Read));
    EXPECT_EQ(store.Notes().size(), 1u);
#endif
}

}  // namespace
}  // namespace quillmere
