// The store's journal of study notes and its reading plans (see
// PersonalStore.h); each change committed at once like every other.
#include <mutex>
#include <random>

#include "personal/Citations.h"
#include "personal/PersonalStore.h"
#include "personal/StoreStatements.h"

namespace quillmere {

namespace store {

// One generator serves the whole process, seeded once from four draws of the system's random
// source and the current time, so later uids cost no system call.
std::string NewUid() {
    static std::mutex making;
    // The lambda runs once, on the first call, even when two threads arrive together; the mutex
    // below then keeps their draws on the shared generator from interleaving.
    static std::mt19937_64 random = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), static_cast<unsigned>(Now())};
        return std::mt19937_64(seed);
    }();
    const std::lock_guard lock(making);
    constexpr char Hex[] = "0123456789abcdef";
    std::string uid;
    // Two 64-bit draws of 16 digits each; each digit takes the lowest four bits, so a draw's low
    // end comes first: a draw ending in 0x2f begins its half with "f2".
    for (int half = 0; half < 2; ++half) {
        std::uint64_t bits = random();
        for (int i = 0; i < 16; ++i, bits >>= 4) uid += Hex[bits & 15];
    }
    return uid;
}

namespace {

// One statement is prepared for all of a text's passages and reset between rows; a text that cites
// nothing inserts nothing and succeeds.
bool InsertCitations(sqlite3* db, std::int64_t id, std::string_view text) {
    Statement put(db, "INSERT INTO journal_citations(note_id, first_verse, last_verse) VALUES(?,?,?)");
    for (const Passage& p : CitedPassages(text)) {
        // Rebinding all three parameters each time replaces the previous row's values, which a
        // reset keeps.
        put.Bind(1, id).Bind(2, VerseKeyOf(p.first)).Bind(3, VerseKeyOf(p.last));
        if (put.Step() != SQLITE_DONE) return false;
        put.Reset();
    }
    return true;
}

// Removes every citation of the note; a note with none still counts as success.
bool DeleteCitations(sqlite3* db, std::int64_t id) {
    Statement drop(db, "DELETE FROM journal_citations WHERE note_id=?");
    drop.Bind(1, id);
    return drop.Step() == SQLITE_DONE;
}

}  // namespace

// The delete goes first so an edited text never keeps a passage it no longer cites; the insert is
// skipped when the delete fails.
bool WriteCitations(sqlite3* db, std::int64_t id, std::string_view text) {
    return DeleteCitations(db, id) && InsertCitations(db, id, text);
}

// Fields the caller left empty or zero are filled: a fresh uid, and the current time for created
// and modified, so a note that arrives with its own uid and times keeps them.
bool InsertStudyNote(sqlite3* db, const StudyNote& note, std::int64_t* id) {
    Statement s(db, "INSERT INTO journal(uid, title, body, created, modified) VALUES(?,?,?,?,?)");
    const std::int64_t now = Now();
    s.Bind(1, note.uid.empty() ? NewUid() : note.uid).Bind(2, note.title).Bind(3, note.text);
    s.Bind(4, note.created ? note.created : now).Bind(5, note.modified ? note.modified : now);
    if (s.Step() != SQLITE_DONE) return false;
    // Read straight after the note's insert, before the citations' own inserts replace it with
    // their row ids.
    const std::int64_t made = sqlite3_last_insert_rowid(db);
    if (id) *id = made;
    return InsertCitations(db, made, note.text);
}

}  // namespace store

using namespace store;

// Notes most recently modified come first, the larger id first among equal times; without an open
// database the list is empty and no failure is reported.
std::vector<StudyNote> PersonalStore::StudyNotes() {
    std::vector<StudyNote> list;
    if (db_ && !ReadRows(db_, "SELECT id, uid, title, body, created, modified FROM journal ORDER BY modified DESC, id DESC",
                         [&](const Statement& s) {
                             list.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Int(5)});
                         }))
        FailFromDatabase("read the study notes");
    return list;
}

// Absent both when no note has the id and when the query fails.
std::optional<StudyNote> PersonalStore::StudyNoteById(std::int64_t id) {
    if (!db_) return std::nullopt;
    Statement s(db_, "SELECT id, uid, title, body, created, modified FROM journal WHERE id=?");
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return StudyNote{s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4), s.Int(5)};
}

// A row whose keys do not make a valid passage is skipped: StoredPassage refuses an unknown key or
// a last verse before the first.
std::vector<Passage> PersonalStore::CitedPassages() {
    std::vector<Passage> list;
    if (db_ && !ReadRows(db_, "SELECT first_verse, last_verse FROM journal_citations", [&](const Statement& s) {
            if (const auto p = StoredPassage(s.Int(0), s.Int(1))) list.push_back(*p);
        }))
        FailFromDatabase("read the study notes");
    return list;
}

// A citation matches when its range overlaps the asked one: stored first <= asked last and stored
// last >= asked first. A note citing keys 10 to 20 matches 15 to 30 (10 <= 30, 20 >= 15) but not
// 21 to 30. DISTINCT turns a note citing several overlapping passages into one id.
std::vector<std::int64_t> PersonalStore::StudyNotesCiting(const Passage& passage) {
    std::vector<std::int64_t> ids;
    if (!db_) return ids;
    Statement s(db_,
                "SELECT DISTINCT j.id FROM journal j JOIN journal_citations c ON c.note_id = j.id"
                " WHERE c.first_verse <= ? AND c.last_verse >= ? ORDER BY j.modified DESC, j.id DESC");
    s.Bind(1, VerseKeyOf(passage.last)).Bind(2, VerseKeyOf(passage.first));
    int code;
    while ((code = s.Step()) == SQLITE_ROW) ids.push_back(s.Int(0));
    if (code != SQLITE_DONE) FailFromDatabase("read the study notes");
    return ids;
}

// A study note travels by its uid (the id is this database's alone); a
// deleted one by the uid it had, given.
bool PersonalStore::CaptureStudyNote(std::int64_t id, const std::string& uid) {
    // A given uid is used as is; otherwise it is looked up by id, and a note that does not exist
    // captures nothing and fails.
    if (!uid.empty()) return CaptureKey("study_note", uid);
    Statement s(db_, "SELECT uid FROM journal WHERE id=?");
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW) return false;
    return CaptureKey("study_note", s.Text(0));
}

// The capture looks the uid up by id, so it must follow the insert that sets id, inside the same
// change.
std::optional<std::int64_t> PersonalStore::AddStudyNote(const StudyNote& note) {
    std::int64_t id = 0;
    if (!Change("save the study note", [&] { return InsertStudyNote(db_, note, &id) && CaptureStudyNote(id); }))
        return std::nullopt;
    return id;
}

bool PersonalStore::UpdateStudyNote(std::int64_t id, const std::string& title, const std::string& text) {
    return Change("save the study note", [&] {
        Statement s(db_, "UPDATE journal SET title=?, body=?, modified=? WHERE id=?");
        s.Bind(1, title).Bind(2, text).Bind(3, Now()).Bind(4, id);
        if (s.Step() != SQLITE_DONE) return false;
        // Taken before the citations are rewritten, since their statements change the count; an id
        // with no note skips the capture, whose lookup would fail and fail the whole change.
        const bool there = sqlite3_changes(db_) > 0;
        return WriteCitations(db_, id, text) && (!there || CaptureStudyNote(id));
    });
}

bool PersonalStore::DeleteStudyNote(std::int64_t id) {
    return Change("delete the study note", [&] {
        std::string uid;
        {
            Statement find(db_, "SELECT uid FROM journal WHERE id=?");
            find.Bind(1, id);
            if (find.Step() == SQLITE_ROW) uid = find.Text(0);
        }
        Statement s(db_, "DELETE FROM journal WHERE id=?");
        s.Bind(1, id);
        // An id with no note deletes nothing and succeeds without a capture.
        return s.Step() == SQLITE_DONE && DeleteCitations(db_, id) && (uid.empty() || CaptureStudyNote(id, uid));
    });
}

// The plans are read first, each with an empty reading list, and a second query fills those lists;
// each reading row scans the whole plan list, and a reading whose plan is not listed is dropped.
std::vector<PlanRecord> PersonalStore::Plans() {
    std::vector<PlanRecord> list;
    if (!db_) return list;
    const bool ok =
        ReadRows(db_, "SELECT id, uid, name, title, source, start_date, chosen, modified FROM plans ORDER BY id",
                 [&](const Statement& s) {
                     list.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5), s.Int(6),
                                     s.Int(7), {}});
                 }) &&
        ReadRows(db_, "SELECT plan_id, day, part, done_on FROM plan_readings ORDER BY plan_id, day, part",
                 [&](const Statement& s) {
                     for (PlanRecord& r : list) {
                         if (r.id == s.Int(0))
                             r.readings.push_back({static_cast<int>(s.Int(1)), static_cast<int>(s.Int(2)), s.Text(3)});
                     }
                 });
    if (!ok) FailFromDatabase("read the reading plans");
    return list;
}

// An existing plan of the same name is updated in place and keeps its uid, since the update leaves
// uid alone; chosen set to now makes it the most recently chosen. The plan is captured by name,
// not by uid.
bool PersonalStore::StartPlan(const std::string& name, const std::string& title, const std::string& source,
                              const std::string& start) {
    return Change("start the plan", [&] {
        const std::int64_t now = Now();
        Statement s(db_,
                    "INSERT INTO plans(uid, name, title, source, start_date, chosen, modified) VALUES(?,?,?,?,?,?,?)"
                    " ON CONFLICT(name) DO UPDATE SET title=excluded.title, source=excluded.source,"
                    " start_date=excluded.start_date, chosen=excluded.chosen, modified=excluded.modified");
        s.Bind(1, NewUid()).Bind(2, name).Bind(3, title).Bind(4, source).Bind(5, start).Bind(6, now).Bind(7, now);
        return s.Step() == SQLITE_DONE && CaptureKey("plan", name);
    });
}

bool PersonalStore::SwitchPlan(std::int64_t id) {
    return Change("switch the plan", [&] {
        const std::int64_t now = Now();
        // Two switches within a second still leave the later one running.
        Statement latest(db_, "SELECT MAX(chosen) FROM plans");
        // With the newest chosen at 500 and now at 500, this plan gets 501; on an empty table MAX
        // gives NULL, read as 0, so now is kept.
        std::int64_t chosen = now;
        if (latest.Step() == SQLITE_ROW && latest.Int(0) >= now) chosen = latest.Int(0) + 1;
        Statement s(db_, "UPDATE plans SET chosen=?, modified=? WHERE id=?");
        s.Bind(1, chosen).Bind(2, now).Bind(3, id);
        if (s.Step() != SQLITE_DONE) return false;
        Statement name(db_, "SELECT name FROM plans WHERE id=?");
        name.Bind(1, id);
        // An id with no plan updates nothing and succeeds without a capture.
        return name.Step() != SQLITE_ROW || CaptureKey("plan", name.Text(0));
    });
}

bool PersonalStore::SetPlanReadings(std::int64_t planId, const std::vector<std::pair<int, int>>& dayParts,
                                    const std::string& doneOn) {
    // An empty doneOn unchecks the readings by deleting their rows; otherwise each is inserted
    // with doneOn, and a reading already checked is left untouched.
    return Change(doneOn.empty() ? "uncheck the reading" : "check the reading off", [&] {
        const std::int64_t now = Now();
        std::string plan;
        {
            // The plan's name is read once for the reading keys below; a plan that does not exist
            // leaves it empty, so nothing is captured.
            Statement name(db_, "SELECT name FROM plans WHERE id=?");
            name.Bind(1, planId);
            if (name.Step() == SQLITE_ROW) plan = name.Text(0);
        }
        Statement put(db_, doneOn.empty() ? "DELETE FROM plan_readings WHERE plan_id=? AND day=? AND part=?"
                                          : "INSERT OR IGNORE INTO plan_readings(plan_id, day, part, done_on, modified)"
                                            " VALUES(?,?,?,?,?)");
        for (const auto& [day, part] : dayParts) {
            put.Bind(1, planId).Bind(2, day).Bind(3, part);
            // Only the insert has a fourth and fifth parameter.
            if (!doneOn.empty()) put.Bind(4, doneOn).Bind(5, now);
            if (put.Step() != SQLITE_DONE) return false;
            // sqlite3_changes still reports this row after the reset, so a reading already
            // checked, or not there to uncheck, is not captured; day 3, part 2 of plan "x" travels
            // as "x/3/2".
            put.Reset();
            // Each passage read (or unchecked) travels as a record of its own.
            if (sqlite3_changes(db_) > 0 && !plan.empty() &&
                !CaptureKey("plan_reading", plan + "/" + std::to_string(day) + "/" + std::to_string(part)))
                return false;
        }
        // The plan's modified time moves even when no reading changed, an empty list included.
        Statement touch(db_, "UPDATE plans SET modified=? WHERE id=?");
        touch.Bind(1, now).Bind(2, planId);
        return touch.Step() == SQLITE_DONE;
    });
}

}  // namespace quillmere
