// Synchronising through a folder, with simulated machines in one process:
// each has its own database and its own copy of the folder, and a mover
// with a fixed seed plays the synchroniser, delivering files in a random
// order, some first cut short, some twice. Whatever happens, every database
// ends with the same bookmarks, notes, highlights and conflict versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "StoreTestSupport.h"
#include "personal/SyncFolder.h"
#include "personal/SyncFormat.h"
#include "settings/Paths.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;
using test::P;

// Twenty-four hours counted in thousandths of a second (86,400,000), the same unit as the Start
// value and as the 1000 each sync adds to now. It is used to put one machine's clock a day behind.
constexpr std::int64_t Day = 24LL * 3600 * 1000;
// The value every World's virtual clock starts at. Segments built by hand below stamp their clocks
// with it too, so they sit alongside what the stores write.
constexpr std::int64_t Start = 1'800'000'000'000LL;

// One simulated machine: its database file, the folder it syncs through, a clock offset, its open
// store and the report of its last sync. World holds each one behind a unique_ptr, so the
// reference captured by the store's clock lambda stays valid while the vector grows.
struct Machine {
    std::string name;
    std::string database;
    std::string folder;  // its own copy of the sync folder
    // Added to World::now for this machine alone. A negative value puts its clock behind the
    // others. It is read at every clock call, so changing it mid-test takes effect at once.
    std::int64_t offset = 0;  // how far its clock is off
    PersonalStore store;
    // Filled by World::Sync, so a test can look at the notices of the most recent sync afterwards.
    SyncReport last;
};

// Holds every machine and one shared virtual clock. Tests change stores directly, then pass
// segment files between folders with Move, Deliver or Settle, and call Sync to apply them.
// Machines are named a, b, c… in the order they are made.
class World {
public:
    // StoreFolder empties the test's folder first, so no database or segment from an earlier run
    // is seen. With sharedFolder set, every machine uses one folder, Move copies nothing, and each
    // Sync reads the others' files directly.
    World(const std::string& test, int machines, bool sharedFolder = false) : base_(test::StoreFolder("sync-" + test)) {
        for (int i = 0; i < machines; ++i) {
            auto m = std::make_unique<Machine>();
            // Machine 0 is "a", 1 is "b", 2 is "c". The conflict checks expect these names as the
            // device names of the losing versions.
            m->name = std::string(1, static_cast<char>('a' + i));
            m->database = base_ + m->name + ".sqlite";
            m->folder = sharedFolder ? base_ + "shared" : base_ + "folder-" + m->name;
            fs::create_directories(m->folder);
            machines_.push_back(std::move(m));
        }
        // Stores are opened in a second pass, after every machine and its folder exist.
        for (auto& m : machines_) Open(*m);
    }

    Machine& operator[](int i) { return *machines_[static_cast<std::size_t>(i)]; }
    int Size() const { return static_cast<int>(machines_.size()); }
    // Public so tests can step it, for example by 10 to order two edits made on different
    // machines. Each store sees now plus its own offset.
    std::int64_t now = Start;

    // Also used to reopen a database a test closed or replaced. ASSERT_TRUE inside a void helper
    // returns from this helper only, so the test itself goes on with the failure recorded.
    void Open(Machine& m) {
        ASSERT_TRUE(m.store.Open(m.database, PersonalStore::Mode::Write)) << m.store.Error();
        // Captures this and the machine by reference, so later changes to now or offset reach the
        // store without reopening it.
        m.store.UseWallClock([this, &m] { return now + m.offset; });
    }

    // Advancing now by 1000 before every sync means two successive syncs never see the same wall
    // time, even when no edit happened between them.
    SyncReport& Sync(Machine& m) {
        SyncOptions o;
        o.folder = m.folder;
        o.deviceName = m.name;
        o.compactAfter = compactAfter;
        now += 1000;
        // Stored on the machine and returned by reference, which stays valid until this machine
        // syncs again.
        m.last = m.store.Synchronise(o);
        // EXPECT rather than ASSERT, so a failed sync is reported and the test still compares the
        // stores afterwards.
        EXPECT_TRUE(m.last.ok) << m.last.error;
        return m.last;
    }

    // The synchroniser: each machine's files copied from its own folder to
    // the others' in a random order; some arrive cut short first, some
    // twice.
    void Move(bool complete) {
        // Pairs of path relative to the source folder and the source folder itself. They are
        // gathered for all machines before any copying, so the shuffle mixes the files of
        // different machines.
        std::vector<std::pair<std::string, std::string>> work;  // relative name, from folder
        for (auto& from : machines_) {
            const SyncStatus status = from->store.ReadSyncStatus();
            // A machine that has never synchronised lists no devices and has nothing to send yet.
            // Otherwise devices[0] is taken as its own device, as everywhere in these tests.
            if (status.devices.empty()) continue;  // not joined yet
            // Only the machine's own device folder is copied. Copies of other devices it holds are
            // never passed on, so each file reaches a folder from its writer.
            const std::string own = SyncDevicesFolder(from->folder) + status.devices[0].id;
            if (!fs::exists(own)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(own)) {
                if (!entry.is_regular_file()) continue;
                const std::string relative = fs::relative(entry.path(), from->folder).string();
                work.emplace_back(relative, from->folder);
            }
        }
        // random_ has a fixed seed, so the delivery order and the cut points are the same in every
        // run.
        std::shuffle(work.begin(), work.end(), random_);
        for (const auto& [relative, from] : work) {
            // Read once, then written to each other machine's folder.
            const std::string bytes = test::FileBytes(from + "/" + relative);
            for (auto& to : machines_) {
                // Skips the source folder. With a shared folder every machine's folder equals
                // from, so nothing is written.
                if (to->folder == from) continue;
                const fs::path target = fs::path(to->folder) / relative;
                // A target that already holds the same bytes is skipped before any roll is drawn,
                // so files that have settled stop taking numbers from the random stream.
                if (fs::exists(target) && test::FileBytes(target.string()) == bytes) continue;
                // With complete false, the roll picks among four outcomes: 0 leaves the file for a
                // later round, 1 writes a prefix, and 2 or 3 write it whole. With complete true
                // the roll is still drawn but ignored.
                const int roll = static_cast<int>(random_() % 4);
                if (!complete && roll == 0) continue;  // later
                fs::create_directories(target.parent_path());
                std::ofstream out(target, std::ios::binary | std::ios::trunc);
                // The prefix length is random_() % (size + 1), from 0 up to the whole size. For
                // example, a 10-byte file gets 0 to 10 bytes, so a copy cut short may be empty or
                // even whole. A later Move sees differing bytes and overwrites it.
                if (!complete && roll == 1)
                    out.write(bytes.data(), static_cast<std::streamsize>(random_() % (bytes.size() + 1)));
                else
                    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        }
    }

    // One machine's files, whole, to another's folder alone.
    void Deliver(Machine& from, Machine& to) {
        // devices.at(0) throws for a machine that has never synchronised, whereas Move skips such
        // a machine.
        const std::string own = SyncDevicesFolder(from.folder) + from.store.ReadSyncStatus().devices.at(0).id;
        for (const auto& entry : fs::recursive_directory_iterator(own)) {
            if (!entry.is_regular_file()) continue;
            const fs::path target = fs::path(to.folder) / fs::relative(entry.path(), from.folder);
            fs::create_directories(target.parent_path());
            // Whole copies only, overwriting earlier ones. A test can thus choose exactly which
            // machine's segments reach which folder, and when.
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        }
    }

    // Rounds of partial delivery and syncs, then everything delivered until
    // nothing changes.
    void Settle() {
        // Three rounds in which files may be held back or cut short, each followed by a sync on
        // every machine, so stores meet missing and partial segments.
        for (int round = 0; round < 3; ++round) {
            Move(false);
            for (auto& m : machines_) Sync(*m);
        }
        // Then four rounds of complete delivery. Changes that a sync writes while applying what it
        // received, such as conflict versions, go out in later segments and need further rounds to
        // arrive everywhere.
        for (int round = 0; round < 4; ++round) {
            Move(true);
            for (auto& m : machines_) Sync(*m);
        }
    }

    // Passed to every Sync as SyncOptions::compactAfter. The compaction test lowers it to 4.
    std::size_t compactAfter = 32;

private:
    std::string base_;
    std::vector<std::unique_ptr<Machine>> machines_;
    // A fixed seed, so a failure seen once repeats on the next run.
    std::mt19937 random_{20261217};
};

// What a reader sees, without this database's own row ids: the records
// on verses, the study notes with the verses they cite, the plans with the
// passages read, and the conflict versions.
std::vector<std::string> Seen(PersonalStore& s) {
    // Row ids and creation order differ between databases, so each record becomes a text line made
    // only of content that must agree.
    std::vector<std::string> lines;
    for (const Bookmark& b : s.Bookmarks())
        lines.push_back("B " + std::to_string(b.passage.first) + "-" + std::to_string(b.passage.last) + " " + b.label +
                        "|" + b.folder);
    for (const Note& n : s.Notes())
        lines.push_back("N " + std::to_string(n.passage.first) + "-" + std::to_string(n.passage.last) + " " + n.text);
    for (const Highlight& h : s.Highlights()) lines.push_back("H " + std::to_string(h.verse) + " " + h.colour);
    for (const NoteConflict& c : s.NoteConflicts()) lines.push_back("C " + c.text + " from " + c.device);
    // Study notes include their uid and their created and modified times, so machines must agree
    // on these as well as on the text.
    for (const StudyNote& n : s.StudyNotes())
        lines.push_back("S " + n.uid + " " + n.title + "|" + n.text + "|" + std::to_string(n.created) + "-" +
                        std::to_string(n.modified));
    // The verses cited by study notes are compared as well, so a citation left behind by a
    // replaced or deleted text shows up as a difference.
    for (const Passage& p : s.CitedPassages())
        lines.push_back("SC " + std::to_string(p.first) + "-" + std::to_string(p.last));
    for (const NoteConflict& c : s.StudyNoteConflicts()) lines.push_back("SX " + c.text + " from " + c.device);
    for (const PlanRecord& r : s.Plans()) {
        // A plan line holds its start, title and chosen value. Each reading follows as day.part
        // and the date it was done.
        lines.push_back("P " + r.name + " " + r.title + " from " + r.start + " chosen " + std::to_string(r.chosen));
        for (const PlanReading& d : r.readings)
            lines.push_back("R " + r.name + " " + std::to_string(d.day) + "." + std::to_string(d.part) + " " + d.doneOn);
    }
    // Sorting removes the effect of list order. The leading tags (B, N, H, C, S, SC, SX, P, R)
    // keep the kinds apart in the sorted list.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void ExpectAllEqual(World& w) {
    // Every machine is compared with machine 0. In a one-machine world it checks nothing.
    const auto first = Seen(w[0].store);
    for (int i = 1; i < w.Size(); ++i) EXPECT_EQ(Seen(w[i].store), first) << "machine " << w[i].name;
}

// Finds a note by its text, because the same note has a different id in each database. It returns
// the first match, or nullopt when no note has that text.
std::optional<std::int64_t> NoteId(PersonalStore& s, const std::string& text) {
    for (const Note& n : s.Notes())
        if (n.text == text) return n.id;
    return std::nullopt;
}

// Sorted texts only, so two stores compare equal whatever order they list notes in.
std::vector<std::string> NoteTexts(PersonalStore& s) {
    std::vector<std::string> texts;
    for (const Note& n : s.Notes()) texts.push_back(n.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Three machines with folders of their own, so every change travels through Move's shuffled,
// partial delivery.
TEST(Sync, MachinesEndEqualWhateverOrderTheFilesArriveIn) {
    World w("random-order", 3);
    w[0].store.AddNote(P("John 3:16"), "loved the world");
    w[0].store.AddBookmark(P("Psalms 23"), "shepherd", "comfort");
    w[1].store.SetHighlight(P("Genesis 1:1-3"), "yellow");
    w[2].store.AddNote(P("Romans 8:28"), "all things");
    w.Settle();
    ExpectAllEqual(w);
    // Both notes reached b. c holds three highlights: "Genesis 1:1-3" spans three verses, and a
    // highlight is kept per verse.
    EXPECT_EQ(NoteTexts(w[1].store), (std::vector<std::string>{"all things", "loved the world"}));
    EXPECT_EQ(w[2].store.Highlights().size(), 3u);
    // Later changes of every kind, and a highlight taken off.
    w[1].store.UpdateBookmark(w[1].store.Bookmarks().at(0).id, "the Lord is my shepherd", "comfort");
    // An empty colour takes the highlight off verse 2 alone, leaving 3 - 1 = 2, as checked on b
    // below.
    w[2].store.SetHighlight(P("Genesis 1:2"), "");
    // a deletes a note that c wrote, using a's own row id for it.
    w[0].store.DeleteNote(*NoteId(w[0].store, "all things"));
    w.Settle();
    ExpectAllEqual(w);
    EXPECT_EQ(w[0].store.Bookmarks().at(0).label, "the Lord is my shepherd");
    EXPECT_EQ(w[1].store.Highlights().size(), 2u);
    EXPECT_EQ(NoteTexts(w[2].store), (std::vector<std::string>{"loved the world"}));
}

// The cases of the design, each on two or three machines: what is done on
// them, then what every one of them must show.
struct Case {
    // Printed by SCOPED_TRACE, so a failure names its case.
    const char* name;
    // act runs on a fresh three-machine world. After a Settle, every machine must show the same,
    // and then check runs.
    std::function<void(World&)> act;
    std::function<void(World&)> check;
};

TEST(Sync, Cases) {
    const Case cases[] = {
        {"concurrent note edits keep the losing text as a conflict version",
         [](World& w) {
             // Settled first, so that both edits below change the same note on every machine.
             const auto id = *w[0].store.AddNote(P("John 1:1"), "first");
             w.Settle();
             w[0].store.UpdateNote(id, "edited on a");
             // b's edit gets the later clock, so b's text wins everywhere and a's text is kept as
             // the conflict version from device a.
             w.now += 10;
             w[1].store.UpdateNote(*NoteId(w[1].store, "first"), "edited on b");
         },
         [](World& w) {
             EXPECT_EQ(NoteTexts(w[0].store), std::vector<std::string>{"edited on b"});
             const auto conflicts = w[0].store.NoteConflicts();
             ASSERT_EQ(conflicts.size(), 1u);
             EXPECT_EQ(conflicts[0].text, "edited on a");
             EXPECT_EQ(conflicts[0].device, "a");
             // Taken on one machine, gone on all.
             const NoteConflict c = w[2].store.NoteConflicts().at(0);
             ASSERT_TRUE(w[2].store.ResolveNoteConflict(c.noteId, c.version, true));
             w.Settle();
             ExpectAllEqual(w);
             EXPECT_EQ(NoteTexts(w[1].store), std::vector<std::string>{"edited on a"});
             EXPECT_TRUE(w[1].store.NoteConflicts().empty());
         }},
        {"a note edited while deleted elsewhere is kept; a bookmark follows the last writer",
         [](World& w) {
             w[0].store.AddNote(P("John 1:1"), "keep me");
             w[0].store.AddBookmark(P("John 1"), "x", "");
             w.Settle();
             w[0].store.DeleteNote(*NoteId(w[0].store, "keep me"));
             w[0].store.DeleteBookmark(w[0].store.Bookmarks().at(0).id);
             w.now += 10;
             // b's edit and rename come after a's deletes. The note comes back with b's text, and
             // the bookmark rename, also later, wins over its delete.
             w[1].store.UpdateNote(*NoteId(w[1].store, "keep me"), "kept and edited");
             w[1].store.UpdateBookmark(w[1].store.Bookmarks().at(0).id, "renamed later", "");
         },
         [](World& w) {
             EXPECT_EQ(NoteTexts(w[0].store), std::vector<std::string>{"kept and edited"});
             ASSERT_EQ(w[0].store.Bookmarks().size(), 1u);
             EXPECT_EQ(w[0].store.Bookmarks()[0].label, "renamed later");
         }},
        {"a clock a day behind still wins with an edit made after it saw the newer one",
         [](World& w) {
             // b's clock runs a day behind. b edits the bookmark only after seeing a's newer one,
             // yet its edit must still win on c.
             w[1].offset = -Day;
             w[0].store.AddBookmark(P("Ruth 1:16"), "from a", "");
             w.Settle();
             EXPECT_FALSE(w[1].store.ReadSyncStatus().notices.empty());  // told, not stopped
             w[1].store.UpdateBookmark(w[1].store.Bookmarks().at(0).id, "from b, after", "");
         },
         [](World& w) { EXPECT_EQ(w[2].store.Bookmarks().at(0).label, "from b, after"); }},
        {"a clock jumping back keeps the later edit the later one",
         [](World& w) {
             // Syncing after "green" records that change. Then a's clock jumps back an hour, so
             // "pink" is set at an earlier wall time, yet b must still end with pink.
             w[0].store.SetHighlight(P("Psalms 1:1"), "green");
             w.Sync(w[0]);
             w[0].offset = -3600 * 1000;
             w[0].store.SetHighlight(P("Psalms 1:1"), "pink");
         },
         [](World& w) { EXPECT_EQ(w[1].store.Highlights().at(0).colour, "pink"); }},
        {"a segment applied twice changes nothing",
         [](World& w) {
             w[0].store.AddNote(P("Acts 2:1"), "once");
             w.Settle();
             // Clears the applied column of every device row in b's database, so the next Settle
             // meets segments b has already applied. The check then requires a single "once" note,
             // not two.
             ASSERT_TRUE(test::RunSql(w[1].database, "UPDATE sync_devices SET applied=0"));
         },
         [](World& w) { EXPECT_EQ(NoteTexts(w[1].store), std::vector<std::string>{"once"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // &c - cases is the case's index, giving each case a folder of its own: case-0, case-1 and
        // so on.
        World w(std::string("case-") + std::to_string(&c - cases), 3);
        c.act(w);
        w.Settle();
        ExpectAllEqual(w);
        c.check(w);
    }
}

// Looks up a study note by title, since ids differ between databases.
std::optional<std::int64_t> StudyId(PersonalStore& s, const std::string& title) {
    for (const StudyNote& n : s.StudyNotes())
        if (n.title == title) return n.id;
    return std::nullopt;
}

std::vector<std::string> StudyTexts(PersonalStore& s) {
    std::vector<std::string> texts;
    // Title and text joined as "Title: text" and sorted, so stores compare regardless of order.
    for (const StudyNote& n : s.StudyNotes()) texts.push_back(n.title + ": " + n.text);
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::int64_t PlanId(PersonalStore& s, const std::string& name) {
    for (const PlanRecord& r : s.Plans())
        if (r.name == name) return r.id;
    // A missing plan fails the test but lets it run on, and the 0 returned names no plan.
    ADD_FAILURE() << "no plan " << name;
    return 0;
}

// "start; day.part done_on ..." of one plan.
std::string Progress(PersonalStore& s, const std::string& name) {
    for (const PlanRecord& r : s.Plans()) {
        if (r.name != name) continue;
        std::string text = r.start + ";";
        for (const PlanReading& d : r.readings)
            text += " " + std::to_string(d.day) + "." + std::to_string(d.part) + " " + d.doneOn;
        return text;
    }
    // Keeps a plan that is missing apart from one started with no readings, which gives
    // "2027-01-01;".
    return "not started";
}

// The built-in New Testament plan, used by name in the plan cases.
constexpr const char* Nt90 = "nt-in-90-days";

// The reader's study beyond the verses: plans started, passages read and
// study notes, on three machines.
TEST(Sync, StudyCases) {
    const Case cases[] = {
        {"a plan started on a, days checked on b and c at the same time: every machine keeps all",
         [](World& w) {
             // Arguments: the plan's name, its title, an empty third argument, and the start date.
             ASSERT_TRUE(w[0].store.StartPlan(Nt90, "The New Testament in 90 days", "", "2027-01-01"));
             w.Settle();
             // b and c check different parts and days before either has seen the other's change.
             // All three readings must survive the merge.
             ASSERT_TRUE(w[1].store.SetPlanReadings(PlanId(w[1].store, Nt90), {{1, 0}, {1, 1}}, "2027-01-01"));
             ASSERT_TRUE(w[2].store.SetPlanReadings(PlanId(w[2].store, Nt90), {{2, 0}}, "2027-01-03"));
         },
         [](World& w) {
             EXPECT_EQ(Progress(w[0].store, Nt90), "2027-01-01; 1.0 2027-01-01 1.1 2027-01-01 2.0 2027-01-03");
             // Unchecked on one machine, unchecked on all.
             ASSERT_TRUE(w[0].store.SetPlanReadings(PlanId(w[0].store, Nt90), {{1, 1}}, ""));
             w.Settle();
             ExpectAllEqual(w);
             EXPECT_EQ(Progress(w[2].store, Nt90), "2027-01-01; 1.0 2027-01-01 2.0 2027-01-03");
         }},
        {"one plan started on two machines is one plan: the later start wins, the days read on both stay",
         [](World& w) {
             ASSERT_TRUE(w[0].store.StartPlan(Nt90, "NT", "", "2027-01-01"));
             ASSERT_TRUE(w[0].store.SetPlanReadings(PlanId(w[0].store, Nt90), {{1, 0}}, "2027-01-01"));
             // b starts the same plan later by clock, with a later start date. The merged plan
             // takes b's start, 2027-02-01, and keeps a's 1.0 and b's 3.0.
             w.now += 10;
             ASSERT_TRUE(w[1].store.StartPlan(Nt90, "NT", "", "2027-02-01"));
             ASSERT_TRUE(w[1].store.SetPlanReadings(PlanId(w[1].store, Nt90), {{3, 0}}, "2027-02-03"));
         },
         [](World& w) {
             ASSERT_EQ(w[2].store.Plans().size(), 1u);
             EXPECT_EQ(Progress(w[2].store, Nt90), "2027-02-01; 1.0 2027-01-01 3.0 2027-02-03");
         }},
        {"a study note edited on two machines keeps the losing text; taken on a third, it is the text everywhere",
         [](World& w) {
             // The first text cites Romans 8:28. b's later text cites John 3:16 instead, so the
             // citations must follow whichever text wins.
             ASSERT_TRUE(w[0].store.AddStudyNote({0, "", "Grace", "first, see Rom 8:28", 0, 0}));
             w.Settle();
             ASSERT_TRUE(w[0].store.UpdateStudyNote(*StudyId(w[0].store, "Grace"), "Grace", "edited on a"));
             w.now += 10;
             ASSERT_TRUE(w[1].store.UpdateStudyNote(*StudyId(w[1].store, "Grace"), "Grace", "edited on b, see John 3:16"));
         },
         [](World& w) {
             EXPECT_EQ(StudyTexts(w[0].store), std::vector<std::string>{"Grace: edited on b, see John 3:16"});
             const auto conflicts = w[2].store.StudyNoteConflicts();
             ASSERT_EQ(conflicts.size(), 1u);
             EXPECT_EQ(conflicts[0].text, "edited on a");
             EXPECT_EQ(conflicts[0].device, "a");
             EXPECT_EQ(conflicts[0].noteId, *StudyId(w[2].store, "Grace"));
             // The verses cited follow the text shown.
             EXPECT_EQ(w[2].store.StudyNotesCiting(P("John 3:16")).size(), 1u);
             EXPECT_TRUE(w[2].store.StudyNotesCiting(P("Romans 8:28")).empty());
             // The status line, built at time Start, counts the open conflict version.
             EXPECT_NE(SyncStatusLine(w[2].store.ReadSyncStatus(), Start).find("1 conflict version"), std::string::npos);
             ASSERT_TRUE(w[2].store.ResolveStudyNoteConflict(conflicts[0].noteId, conflicts[0].version, true));
             w.Settle();
             ExpectAllEqual(w);
             EXPECT_EQ(StudyTexts(w[1].store), std::vector<std::string>{"Grace: edited on a"});
             EXPECT_TRUE(w[1].store.StudyNoteConflicts().empty());
             EXPECT_TRUE(w[1].store.StudyNotesCiting(P("John 3:16")).empty());
         }},
        {"a study note deleted after an edit elsewhere is kept with the edit; one deleted alone goes with its citations",
         [](World& w) {
             // Keep is edited on b before a deletes it at a later time, and the edit keeps it.
             // Drop is deleted with no competing edit, so its citation of Genesis 1:1 goes too.
             ASSERT_TRUE(w[0].store.AddStudyNote({0, "", "Keep", "kept", 0, 0}));
             ASSERT_TRUE(w[0].store.AddStudyNote({0, "", "Drop", "see Gen 1:1", 0, 0}));
             w.Settle();
             ASSERT_TRUE(w[1].store.UpdateStudyNote(*StudyId(w[1].store, "Keep"), "Keep", "kept and edited"));
             w.now += 10;
             ASSERT_TRUE(w[0].store.DeleteStudyNote(*StudyId(w[0].store, "Keep")));
             ASSERT_TRUE(w[2].store.DeleteStudyNote(*StudyId(w[2].store, "Drop")));
         },
         [](World& w) {
             EXPECT_EQ(StudyTexts(w[0].store), std::vector<std::string>{"Keep: kept and edited"});
             EXPECT_TRUE(w[1].store.StudyNotesCiting(P("Genesis 1:1")).empty());
             EXPECT_TRUE(w[1].store.CitedPassages().empty());
         }},
        {"plans and study notes an older program left uncaptured in a joined database go out at the next sync",
         [](World& w) {
             ASSERT_TRUE(w[1].store.AddNote(P("John 1:1"), "joined"));
             w.Settle();
             // Writes rows straight into a's tables, outside the store's own methods, after a has
             // already joined. The next syncs must still find and send them.
             ASSERT_TRUE(test::RunSql(
                 w[0].database,
                 "INSERT INTO journal(uid, title, body, created, modified) VALUES('u1', 'Old', 'from before, Ps 23', 5, 6);"
                 "INSERT INTO plans(uid, name, title, start_date, chosen) VALUES('u2', 'psalms-proverbs-month', 'PP',"
                 " '2026-12-01', 7);"
                 "INSERT INTO plan_readings(plan_id, day, part, done_on) SELECT id, 2, 0, '2026-12-02' FROM plans;"
                 "INSERT INTO journal_citations(note_id, first_verse, last_verse) SELECT id, 19023001, 19023006"
                 " FROM journal"));
         },
         [](World& w) {
             EXPECT_EQ(StudyTexts(w[2].store), std::vector<std::string>{"Old: from before, Ps 23"});
             EXPECT_EQ(Progress(w[2].store, "psalms-proverbs-month"), "2026-12-01; 2.0 2026-12-02");
             EXPECT_EQ(w[2].store.StudyNotesCiting(P("Psalms 23:1")).size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w(std::string("study-") + std::to_string(&c - cases), 3);
        c.act(w);
        w.Settle();
        ExpectAllEqual(w);
        c.check(w);
    }
}

// The readings of a plan can come from a machine whose segments arrive
// before those of the machine that started the plan: they wait for it.
TEST(Sync, ReadingsThatArriveBeforeTheirPlanWaitForIt) {
    // The order of arrival is forced with Deliver: c gets b's reading before it gets a's plan.
    World w("reading-before-plan", 3);
    ASSERT_TRUE(w[0].store.StartPlan(Nt90, "NT", "", "2027-01-01"));
    w.Sync(w[0]);
    w.Deliver(w[0], w[1]);
    w.Sync(w[1]);
    ASSERT_TRUE(w[1].store.SetPlanReadings(PlanId(w[1].store, Nt90), {{1, 0}}, "2027-01-01"));
    w.Sync(w[1]);
    w.Deliver(w[1], w[2]);
    w.Sync(w[2]);
    // c has b's reading but not yet the plan it belongs to. The reading is held, and no plan
    // appears.
    EXPECT_EQ(Progress(w[2].store, Nt90), "not started");
    w.Deliver(w[0], w[2]);
    // Once a's segment arrives, the held reading is applied with its own date.
    w.Sync(w[2]);
    EXPECT_EQ(Progress(w[2].store, Nt90), "2027-01-01; 1.0 2027-01-01");
}

// Segments an older program wrote (record schema 1: bookmarks, notes and
// highlights) still apply; only a newer schema waits.
TEST(Sync, SegmentsOfEverySchemaUpToOursApply) {
    // Each schema from 1 to the current SyncRecordSchema is tried in a fresh one-machine world.
    for (std::uint32_t schema = 1; schema <= SyncRecordSchema; ++schema) {
        SCOPED_TRACE(schema);
        World w("schema-" + std::to_string(schema), 1);
        // Built from the schema number, so each pass has a device of its own.
        const std::string device = "00000000000000b" + std::to_string(schema);
        SyncSegment seg;
        seg.device = device;
        seg.deviceName = "older";
        seg.sequence = 1;
        seg.schema = schema;
        // A note and a highlight, kinds that schema 1 already carried, each with its own clock
        // counter (1 and 2).
        seg.records = {{"note", "n", SyncClock{Start, 1, device}.Text(), false, {},
                        {std::int64_t{43003016}, std::int64_t{43003016}, std::string("from an older program"),
                         std::int64_t{0}, std::int64_t{0}}},
                       {"highlight", "43003016", SyncClock{Start, 2, device}.Text(), false, {}, {std::string("yellow")}}};
        const std::string folder = SyncDevicesFolder(w[0].folder) + device;
        ASSERT_TRUE(CreateFolder(folder));
        // Written straight into the folder under a device folder of its own, as another machine's
        // sync would leave it.
        ASSERT_TRUE(ReplaceFileContents(folder + "/" + SegmentFileName(1), EncodeSegment(seg)));
        const SyncReport& r = w.Sync(w[0]);
        // No notice: older and current schemas apply without pausing.
        EXPECT_TRUE(r.notices.empty());
        EXPECT_EQ(NoteTexts(w[0].store), std::vector<std::string>{"from an older program"});
        EXPECT_EQ(w[0].store.Highlights().size(), 1u);
    }
}

TEST(Sync, SynchroniserLeftoversAreLeftAlone) {
    // One shared folder, so the leftovers written into a's device folder are seen by both
    // machines.
    World w("leftovers", 2, true);
    w[0].store.AddNote(P("John 3:16"), "one");
    w.Sync(w[0]);
    const std::string own = SyncDevicesFolder(w[0].folder) + w[0].store.ReadSyncStatus().devices[0].id + "/";
    // File names a synchroniser or file host can leave beside real segments: conflict copies,
    // temporary files, and an odd entry beside the device folders.
    const std::vector<std::string> leftovers = {
        own + "000000000002.sync-conflict-20261217-101010-ABCDEFG.qms", own + ".syncthing.000000000003.qms.tmp",
        own + "~syncthing~000000000004.qms.tmp", own + "state (conflicted copy).qms",
        SyncDevicesFolder(w[0].folder) + "0123456789abcdef.sync-conflict-1"};
    for (const auto& path : leftovers) ASSERT_TRUE(ReplaceFileContents(path, "not a segment"));
    w.Sync(w[1]);
    w.Sync(w[0]);
    w.Sync(w[1]);
    // b still gets a's note, and the leftovers raise no notice.
    EXPECT_EQ(NoteTexts(w[1].store), std::vector<std::string>{"one"});
    EXPECT_TRUE(w[1].last.notices.empty());
    // The store must leave files it does not recognise where they are.
    for (const auto& path : leftovers) EXPECT_TRUE(fs::exists(path)) << path;
}

TEST(Sync, ANewerSchemaPausesThatMachineAndSaysSo) {
    World w("newer", 2, true);
    const std::string device = "00000000000000aa";
    SyncSegment seg;
    seg.device = device;
    seg.deviceName = "future";
    seg.sequence = 1;
    seg.schema = SyncRecordSchema + 1;
    // Sequence 1 carries a schema one past ours. Sequence 2 uses our schema but comes after it in
    // the same chain.
    seg.records.push_back({"plan", "k", SyncClock{Start, 0, device}.Text(), false, {}, {std::int64_t{1}}});
    const std::string folder = SyncDevicesFolder(w[0].folder) + device;
    ASSERT_TRUE(CreateFolder(folder));
    ASSERT_TRUE(ReplaceFileContents(folder + "/" + SegmentFileName(1), EncodeSegment(seg)));
    seg.schema = SyncRecordSchema;
    seg.sequence = 2;
    seg.records = {{"note", "n", SyncClock{Start, 1, device}.Text(), false, {},
                    {std::int64_t{1001001}, std::int64_t{1001001}, std::string("after"), std::int64_t{0}, std::int64_t{0}}}};
    ASSERT_TRUE(ReplaceFileContents(folder + "/" + SegmentFileName(2), EncodeSegment(seg)));
    const SyncReport& r = w.Sync(w[1]);
    ASSERT_EQ(r.notices.size(), 1u);
    // The notice names the device by its deviceName, "future".
    EXPECT_EQ(r.notices[0], "changes from future wait for a newer version of Quillmere");
    EXPECT_TRUE(w[1].store.Notes().empty());  // the one after waits too
    // The notice is also kept in the stored status, not only in this sync's report.
    EXPECT_FALSE(w[1].store.ReadSyncStatus().notices.empty());
}

TEST(Sync, AnotherWriterInOurFolderMakesANewDeviceAndLosesNothing) {
    // false: b's database is replaced by a copy of a's, as with a cloned profile. true: a's own
    // database goes back to that copy, as with a restored backup. Either way, two databases carry
    // one device id in one folder.
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "a restored backup" : "a cloned profile");
        World w(restore ? "restored" : "cloned", 2, true);
        w[0].store.AddNote(P("John 1:1"), "before");
        w.Sync(w[0]);
        const std::string copy = w[0].database + ".copy";
        ASSERT_TRUE(w[0].store.BackUp());
        w[0].store.Close();
        // The copy holds "before" and the device id that a's first sync gave it.
        fs::copy_file(w[0].database, copy);
        w.Open(w[0]);
        const std::string idBefore = w[0].store.ReadSyncStatus().devices[0].id;
        w[0].store.AddNote(P("John 1:2"), "after the copy");
        // This segment, carrying "after the copy", is in the folder before the copy is opened
        // anywhere.
        w.Sync(w[0]);
        // The copy takes the place of a closed database (Windows replaces
        // no open file), removed first: the C++ library of the Windows
        // build does not overwrite a file it copies onto.
        Machine& replaced = restore ? w[0] : w[1];
        replaced.store.Close();
        // The -wal and -shm files go too, so none of the replaced database's journal is read
        // alongside the copy.
        for (const char* part : {"", "-wal", "-shm"}) fs::remove(replaced.database + part);
        fs::copy_file(copy, replaced.database);
        w.Open(replaced);
        Machine& other = restore ? w[0] : w[1];
        other.store.AddNote(P("John 1:3"), "on the copy");
        w.Sync(other);
        // The copy's sync finds that the folder has moved on under its device id. It takes a new
        // device id instead of writing into that chain.
        EXPECT_NE(other.store.ReadSyncStatus().devices[0].id, idBefore);
        for (int i = 0; i < 3; ++i) {
            w.Sync(w[0]);
            w.Sync(w[1]);
        }
        ExpectAllEqual(w);
        // All three notes are on both machines: none of the edits made before or after the copy is
        // lost.
        EXPECT_EQ(NoteTexts(w[1].store), (std::vector<std::string>{"after the copy", "before", "on the copy"}));
    }
}

TEST(Sync, CompactionKeepsTheFolderSmallAndLetsALateMachineJoin) {
    World w("compaction", 2, true);
    // Compaction after 4 segments. Twenty syncs, each with a new note, go well past that.
    w.compactAfter = 4;
    for (int day = 0; day < 20; ++day) {
        w[0].store.AddNote(P("Psalms 119:1"), "day " + std::to_string(day));
        w.Sync(w[0]);
        w.Sync(w[1]);
    }
    const std::string own = SyncDevicesFolder(w[0].folder) + w[0].store.ReadSyncStatus().devices[0].id;
    // At most four of a's segments remain in the folder.
    EXPECT_LE(ListDeviceFiles(w[0].folder, w[0].store.ReadSyncStatus().devices[0].id).segments.size(), 4u);
    // A third machine comes after the first segments went.
    PersonalStore late;
    ASSERT_TRUE(late.Open(test::StoreFolder("sync-late") + "late.sqlite", PersonalStore::Mode::Write));
    late.AddNote(P("Jude 1:1"), "late");
    // Synchronises through a's folder under the name "late", with compaction after 4 like the
    // others.
    SyncOptions o{w[0].folder, "late", {}, {}, 4};
    ASSERT_TRUE(late.Synchronise(o).ok);
    w.Sync(w[0]);
    w.Sync(w[1]);
    EXPECT_EQ(Seen(late), Seen(w[0].store));
    // a's 20 notes plus late's own make 21, though a's early segments were compacted away before
    // late joined.
    EXPECT_EQ(late.Notes().size(), 21u);
}

TEST(Sync, NothingIsCapturedBeforeTheFirstSync) {
    const std::string dir = test::StoreFolder("sync-off");
    PersonalStore s;
    ASSERT_TRUE(s.Open(dir + "p.sqlite", PersonalStore::Mode::Write));
    s.AddNote(P("John 3:16"), "n");
    s.SetHighlight(P("John 3:16"), "yellow");
    // Not joined, so the status line is empty.
    EXPECT_FALSE(s.SyncJoined());
    EXPECT_EQ(SyncStatusLine(s.ReadSyncStatus(), Start), "");
    s.Close();
    // Counts the rows of three sync tables into one table, so a single query reads the sum. It
    // must be 0, because this store never synchronised.
    ASSERT_TRUE(test::RunSql(dir + "p.sqlite",
                             "CREATE TABLE counted AS SELECT (SELECT count(*) FROM sync_outbox) + (SELECT count(*) FROM "
                             "sync_versions) + (SELECT count(*) FROM sync_meta) AS n"));
    sqlite3* db = nullptr;
    sqlite3_open((dir + "p.sqlite").c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT n FROM counted", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(SyncFormat, AFileCutShortHasNotArrivedAndDamageIsToldApart) {
    SyncSegment seg;
    seg.device = "0123456789abcdef";
    seg.sequence = 3;
    // The text holds a NUL byte (length 3), which must come back through encode and decode
    // unchanged.
    seg.records.push_back({"note", "k", "c", false, {"b"}, {std::int64_t{-5}, std::string("t\0x", 3)}});
    const std::string bytes = EncodeSegment(seg);
    const DecodedSegment whole = DecodeSegment(bytes);
    ASSERT_EQ(whole.check, SegmentCheck::Valid);
    EXPECT_EQ(whole.segment.records, seg.records);
    // Every strict prefix, from 0 bytes to one byte short, reads as NotArrived rather than as
    // damage.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(DecodeSegment(bytes.substr(0, cut)).check, SegmentCheck::NotArrived) << cut;
    std::string flipped = bytes;
    // One bit flipped at byte 20 also reads as NotArrived.
    flipped[20] ^= 1;
    EXPECT_EQ(DecodeSegment(flipped).check, SegmentCheck::NotArrived);
    // A clock comes back equal after Text and Parse.
    EXPECT_EQ(SyncClock::Parse(SyncClock{Start, 7, "d"}.Text()), (SyncClock{Start, 7, "d"}));
    // Text order follows time first: a time one later sorts after, even with a smaller counter and
    // device.
    EXPECT_LT(SyncClock({Start, 9, "z"}).Text(), SyncClock({Start + 1, 0, "a"}).Text());
}

#ifndef _WIN32
// A sync killed where a crash hurts most: after the segment is written but
// before its rename, after the rename before the outbox is marked, and
// after an incoming segment is committed. Then nothing is lost and no
// sequence number is used for two different segments.
TEST(Sync, KilledMidSyncLosesNothing) {
    // The three points where a kill is tried, each in a fresh world.
    enum class At { BeforeRename, AfterRename, AfterApply };
    for (const At at : {At::BeforeRename, At::AfterRename, At::AfterApply}) {
        SCOPED_TRACE(static_cast<int>(at));
        World w("killed-" + std::to_string(static_cast<int>(at)), 2, true);
        w[1].store.AddNote(P("Mark 1:1"), "from b");
        w.Sync(w[1]);
        w[0].store.AddNote(P("John 1:1"), "first");
        w.Sync(w[0]);
        w[0].store.AddNote(P("John 1:2"), "second");
        // b has a new segment waiting for a, so the AfterApply run has an incoming segment to
        // commit.
        w[1].store.AddNote(P("Mark 1:2"), "again from b");
        w.Sync(w[1]);
        w[0].store.Close();
        // a's store is closed in the parent. The child opens the same file and kills itself at the
        // chosen point, and the parent reopens the file afterwards.
        const int status = test::InChild([&] {
            PersonalStore s;
            if (!s.Open(w[0].database, PersonalStore::Mode::Write)) return 3;
            if (at == At::BeforeRename) {
                FileReplaceCalls calls = RealFileReplaceCalls();
                // Replaces the rename used to put a file in place, so the process dies with the
                // new segment written but not yet renamed.
                calls.rename = [](const char*, const char*) -> int {
                    ::raise(SIGKILL);
                    return -1;
                };
                UseFileReplaceCalls(calls);
            }
            SyncOptions o{w[0].folder, "a", {}, {}, 32};
            // Called at named points inside Synchronise. SIGKILL ends the child with no chance to
            // clean up.
            o.reached = [at](SyncPoint p) {
                if ((at == At::AfterRename && p == SyncPoint::SegmentRenamed) ||
                    (at == At::AfterApply && p == SyncPoint::SegmentApplied))
                    ::raise(SIGKILL);
            };
            s.Synchronise(o);
            return 0;
        });
        // -1 from InChild means the child was ended by a signal, so the kill point was reached.
        EXPECT_EQ(status, -1);
        w.Open(w[0]);
        w[0].store.AddNote(P("John 1:3"), "third");
        // Two rounds on the shared folder, after a adds a third note on top of whatever the killed
        // sync left.
        for (int i = 0; i < 2; ++i) {
            w.Sync(w[0]);
            w.Sync(w[1]);
        }
        ExpectAllEqual(w);
        // Nothing is lost: both of a's earlier notes, both of b's and the new third note are
        // present.
        EXPECT_EQ(NoteTexts(w[1].store), (std::vector<std::string>{"again from b", "first", "from b", "second", "third"}));
        // One chain: each segment names the one before it.
        const std::string device = w[0].store.ReadSyncStatus().devices[0].id;
        // Each valid segment's previousHash must equal the hash of the one before it. The first
        // one names 0.
        std::uint64_t previous = 0;
        for (const auto& [seq, path] : ListDeviceFiles(w[0].folder, device).segments) {
            const DecodedSegment d = DecodeSegment(test::FileBytes(path));
            ASSERT_EQ(d.check, SegmentCheck::Valid);
            EXPECT_EQ(d.segment.previousHash, previous) << seq;
            previous = d.hash;
        }
        EXPECT_EQ(w[0].store.ReadSyncStatus().devices[0].id, device);  // its own file was not another writer
    }
}
#endif

}  // namespace
}  // namespace quillmere
