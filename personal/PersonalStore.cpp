/*
 * Keeps the reader's bookmarks, notes, highlights and study data in one SQLite file. Open checks
 * the file's integrity, brings an older schema up to date with SchemaSteps, and records whether
 * writes are allowed. Every later change goes through Change, which runs its work in one immediate
 * transaction, rolls back on any failure and marks the store changed for the next backup. Failures
 * set fault_ and error_ through Fail and FailFromDatabase, which map SQLite codes to a StoreFault
 * and a message. Verses are stored by VerseKeyOf and read back through VerseOfKey.
 */
#include "personal/PersonalStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "personal/Passages.h"
#include "personal/StoreStatements.h"
#include "personal/SqlStatement.h"
#include "settings/Paths.h"

namespace quillmere {

using namespace store;

namespace {

// The schema, one step for each version: a new file runs them all, an
// older one the steps after its version, in one transaction.
constexpr const char* SchemaSteps[PersonalSchemaVersion] = {
    // 1: bookmarks, notes and highlights on verses (stored by VerseKeyOf)
    "CREATE TABLE bookmarks(id INTEGER PRIMARY KEY, first_verse INTEGER NOT NULL,"
    " last_verse INTEGER NOT NULL, label TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE notes(id INTEGER PRIMARY KEY, first_verse INTEGER NOT NULL, last_verse INTEGER NOT NULL,"
    " body TEXT NOT NULL);"
    "CREATE TABLE highlights(verse INTEGER PRIMARY KEY, colour TEXT NOT NULL);",
    // 2: bookmark folders, note times
    "ALTER TABLE bookmarks ADD COLUMN folder TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE notes ADD COLUMN created INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE notes ADD COLUMN modified INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX notes_by_verse ON notes(first_verse);",
    // 3: reading plans with the passages read, and the journal of study
    // notes with the passages they cite; each record with a lasting uid
    // and the time of its last change
    "CREATE TABLE plans(id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, name TEXT NOT NULL UNIQUE,"
    " title TEXT NOT NULL, source TEXT NOT NULL DEFAULT '', start_date TEXT NOT NULL,"
    " chosen INTEGER NOT NULL DEFAULT 0, modified INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE plan_readings(plan_id INTEGER NOT NULL, day INTEGER NOT NULL, part INTEGER NOT NULL,"
    " done_on TEXT NOT NULL, modified INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(plan_id, day, part));"
    "CREATE TABLE journal(id INTEGER PRIMARY KEY, uid TEXT NOT NULL UNIQUE, title TEXT NOT NULL,"
    " body TEXT NOT NULL, created INTEGER NOT NULL DEFAULT 0, modified INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE journal_citations(note_id INTEGER NOT NULL, first_verse INTEGER NOT NULL,"
    " last_verse INTEGER NOT NULL);"
    "CREATE INDEX journal_citations_by_note ON journal_citations(note_id);",
    // 4: synchronising through a folder (PersonalSync.cpp): this device and
    // its clock, the keys of rows on every device, the versions of each
    // record (heads hold their fields), the changes not yet written, how far
    // each other device was read. Empty until the first sync.
    "CREATE TABLE sync_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE sync_keys(kind TEXT NOT NULL, key TEXT NOT NULL, local_id INTEGER NOT NULL,"
    " PRIMARY KEY(kind, key)) WITHOUT ROWID;"
    "CREATE UNIQUE INDEX sync_keys_by_row ON sync_keys(kind, local_id);"
    "CREATE TABLE sync_versions(kind TEXT NOT NULL, key TEXT NOT NULL, clock TEXT NOT NULL,"
    " head INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0, record BLOB,"
    " PRIMARY KEY(kind, key, clock)) WITHOUT ROWID;"
    "CREATE TABLE sync_outbox(n INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE sync_devices(device TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '',"
    " applied INTEGER NOT NULL DEFAULT 0, hash TEXT NOT NULL DEFAULT '', last_written INTEGER NOT NULL DEFAULT 0,"
    " paused_schema INTEGER NOT NULL DEFAULT 0, news TEXT NOT NULL DEFAULT '');",
};

// How long the connection waits for another connection's lock before the call fails as busy.
constexpr int BusyMilliseconds = 5000;

StoreFault FaultOfCode(int code) {
    // Extended result codes are turned on in Prepare, and each keeps its primary code in the low
    // eight bits, so SQLITE_BUSY_SNAPSHOT maps to Busy just as SQLITE_BUSY does.
    switch (code & 0xff) {
        case SQLITE_FULL: return StoreFault::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return StoreFault::Unwritable;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFault::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return StoreFault::Damaged;
        default: return StoreFault::Failed;
    }
}

// Gives the reason that follows "Could not ... in path: "; Failed and None share the default text.
std::string ReasonOf(StoreFault fault) {
    switch (fault) {
        case StoreFault::Full: return "the disk is full";
        case StoreFault::Unwritable: return "the file or its folder may not be written";
        case StoreFault::Busy: return "another copy of the program kept it busy";
        case StoreFault::Damaged: return "the file is damaged";
        case StoreFault::Newer: return "it was written by a newer version of the program";
        default: return "the disk reported an error";
    }
}

}  // namespace

PersonalStore::PersonalStore() = default;
PersonalStore::~PersonalStore() { Close(); }

// Returns false so that callers can write "return Fail(...)".
bool PersonalStore::Fail(StoreFault fault, const std::string& message) {
    fault_ = fault;
    error_ = message;
    return false;
}

bool PersonalStore::FailFromDatabase(const std::string& doing) {
    // Without a connection there is no code to read, so the plain SQLITE_ERROR is used, which maps
    // to Failed.
    const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_ERROR;
    const StoreFault fault = FaultOfCode(code);
    std::string message = "Could not " + doing + " in " + path_ + ": " + ReasonOf(fault);
    // SQLite's own message is added only when the fault has no reason text of its own.
    if (db_ && fault == StoreFault::Failed) message += std::string(" (") + sqlite3_errmsg(db_) + ")";
    message += ". Everything saved before is kept.";
    return Fail(fault, message);
}

// Runs SQL text that may hold several statements and discards any results; the error is read back
// from db_ by FailFromDatabase.
bool PersonalStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool PersonalStore::CheckIntegrity() {
    // The full check: on 10,000 notes, 10,000 highlights and 1,000
    // bookmarks it costs about a millisecond more than the quick one.
    Statement check(db_, "PRAGMA integrity_check");
    const int code = check.Step();
    // A sound file answers with a single row "ok"; any other first row describes damage.
    if (code == SQLITE_ROW && check.Text(0) == "ok") return true;
    const int error = sqlite3_extended_errcode(db_);
    // When the check itself could not run, only a damage code counts as damage; a busy or
    // unreadable file is reported as a read failure instead.
    if (code != SQLITE_ROW && FaultOfCode(error) != StoreFault::Damaged) return FailFromDatabase("read the database");
    return Fail(StoreFault::Damaged, "The database " + path_ + " is damaged.");
}

bool PersonalStore::Migrate() {
    Statement version(db_, "PRAGMA user_version");
    if (version.Step() != SQLITE_ROW) return FailFromDatabase("read the database");
    // user_version is 0 for a new file, so every step runs; a file at version 2 runs
    // SchemaSteps[2] and SchemaSteps[3].
    const std::int64_t at = version.Int(0);
    // A newer file is kept open read-only instead of being refused, although Migrate still returns
    // false with StoreFault::Newer.
    if (at > PersonalSchemaVersion) {
        writable_ = false;
        return Fail(StoreFault::Newer, "The database " + path_ +
                                           " was written by a newer version of the program; it is shown but not changed.");
    }
    if (at == PersonalSchemaVersion) return true;
    // The steps and the new version number share one transaction, so a failure leaves the file at
    // its old version with none of the steps applied.
    if (!Exec("BEGIN IMMEDIATE")) return FailFromDatabase("bring the database up to date");
    for (std::int64_t step = at; step < PersonalSchemaVersion; ++step) {
        if (!Exec(SchemaSteps[step])) {
            // The error is recorded before the rollback so that it describes the failing step, not
            // the rollback.
            FailFromDatabase("bring the database up to date");
            Exec("ROLLBACK");
            return false;
        }
    }
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(PersonalSchemaVersion);
    if (!Exec(setVersion.c_str()) || !Exec("COMMIT")) {
        FailFromDatabase("bring the database up to date");
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

bool PersonalStore::Prepare(int flags) {
    // sqlite3_open_v2 can leave a connection behind even when it fails, so it is closed and
    // forgotten here.
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        FailFromDatabase("open the database");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // The busy timeout is set before the integrity check, so the check also waits for locks held
    // elsewhere.
    sqlite3_busy_timeout(db_, BusyMilliseconds);
    // After an integrity failure db_ stays open, and Open closes it.
    if (!CheckIntegrity()) return false;
    return true;
}

bool PersonalStore::Open(const std::string& path, Mode mode) {
    // Any earlier file is closed first, which may also back it up.
    Close();
    path_ = path;
    error_.clear();
    fault_ = StoreFault::None;
    changed_ = false;
    const bool exists = FileExists(path);
    // Read mode on a missing file succeeds with no connection, and each reader checks db_ and
    // returns an empty list.
    if (mode == Mode::Read && !exists) return true;  // empty, and nothing made
    if (mode == Mode::Write && !exists) {
        const std::string folder = DirectoryPart(path);
        if (!folder.empty() && !CreateFolder(folder))
            return Fail(StoreFault::Unwritable, "Could not create the folder " + folder + " for the database.");
    }
    // Read mode opens read-only, so it never creates a file.
    const int flags = mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    bool ok = Prepare(flags);
    if (ok) {
        // Write mode can still give a read-only connection, for example on a file that may not be
        // written; writable_ follows the connection.
        writable_ = mode == Mode::Write && !sqlite3_db_readonly(db_, "main");
        if (writable_) {
            // The write-ahead log lets another copy read while this one writes.
            Statement wal(db_, "PRAGMA journal_mode=WAL");
            ok = wal.Step() == SQLITE_ROW || FailFromDatabase("open the database");
            // Up to 32 MB of pages kept in memory (SQLite's own default is
            // 2 MB): a sync's first join writes 21,000 records' versions in
            // one transaction, and a small cache wrote its pages out again
            // and again before the commit (a fifth of its time).
            ok = ok && Exec("PRAGMA synchronous=FULL") && Exec("PRAGMA cache_size=-32000");
        }
        // Only a writable store is migrated; a read-only one is checked just below.
        ok = ok && (writable_ ? Migrate() : true);
        if (ok && !writable_) {
            std::int64_t at = -1;
            {
                Statement version(db_, "PRAGMA user_version");
                if (version.Step() == SQLITE_ROW) at = version.Int(0);
            }
            if (at > PersonalSchemaVersion) {
                fault_ = StoreFault::Newer;
            } else if (at != PersonalSchemaVersion && at != 0) {
                // An older schema is brought up to date before it is read.
                sqlite3_close(db_);
                db_ = nullptr;
                // Reopening in Write mode migrates the file; version 0, an empty file, is read as
                // it stands.
                return Open(path, Mode::Write);
            }
        }
    }
    // A Newer fault keeps the connection open for reading even though Migrate returned false.
    if (!ok && fault_ != StoreFault::Newer) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Takes the current data_version as the baseline, so a later check reports only commits made
    // after this open.
    ChangedElsewhere();
    return true;
}

void PersonalStore::Close() {
    // The cache is cleared even when no connection is open.
    cache_.clear();
    if (!db_) return;
    // The backup needs the open connection, so it runs before closing; its failure does not stop
    // the close.
    BackUpIfDue();
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PersonalStore::ChangedElsewhere() {
    // Without a connection, nothing counts as changed.
    if (!db_) return false;
    Statement s(db_, "PRAGMA data_version");
    if (s.Step() != SQLITE_ROW) return false;
    const long long v = s.Int(0);
    // data_version moves when another connection commits; while dataVersion_ is negative, nothing
    // counts as a change.
    const bool changed = dataVersion_ >= 0 && v != dataVersion_;
    dataVersion_ = v;
    return changed;
}

std::vector<Bookmark> PersonalStore::Bookmarks() {
    std::vector<Bookmark> list;
    // Rows that StoredPassage cannot turn into a passage are left out; a read failure is recorded,
    // and the rows gathered so far are still returned.
    if (db_ && !ReadRows(db_, "SELECT id, first_verse, last_verse, label, folder, created FROM bookmarks ORDER BY folder, id",
                         [&](const Statement& s) {
                             if (const auto p = StoredPassage(s.Int(1), s.Int(2)))
                                 list.push_back({s.Int(0), *p, s.Text(3), s.Text(4), s.Int(5)});
                         }))
        FailFromDatabase("read the bookmarks");
    return list;
}

std::vector<Note> PersonalStore::Notes() {
    std::vector<Note> list;
    if (db_ && !ReadRows(db_, "SELECT id, first_verse, last_verse, body, created, modified FROM notes ORDER BY first_verse, id",
                         [&](const Statement& s) {
                             if (const auto p = StoredPassage(s.Int(1), s.Int(2)))
                                 list.push_back({s.Int(0), *p, s.Text(3), s.Int(4), s.Int(5)});
                         }))
        FailFromDatabase("read the notes");
    return list;
}

std::vector<Passage> PersonalStore::NotePassages() {
    std::vector<Passage> list;
    if (db_ && !ReadRows(db_, "SELECT first_verse, last_verse FROM notes", [&](const Statement& s) {
            if (const auto p = StoredPassage(s.Int(0), s.Int(1))) list.push_back(*p);
        }))
        FailFromDatabase("read the notes");
    return list;
}

std::vector<Highlight> PersonalStore::Highlights() {
    std::vector<Highlight> list;
    if (db_ && !ReadRows(db_, "SELECT verse, colour FROM highlights ORDER BY verse", [&](const Statement& s) {
            // A highlight whose key names no verse is left out.
            if (const auto verse = VerseOfKey(s.Int(0))) list.push_back({*verse, s.Text(1)});
        }))
        FailFromDatabase("read the highlights");
    return list;
}

// Each of the four reads can record a fault, and a later one overwrites an earlier one.
PersonalData PersonalStore::All() { return {Bookmarks(), Notes(), Highlights(), StudyNotes()}; }

bool PersonalStore::Change(const std::string& doing, const std::function<bool()>& work) {
    if (!db_) return Fail(StoreFault::Failed, "Could not " + doing + ": no database is open.");
    if (!writable_) {
        // A read-only store reports Newer when the file is newer, otherwise Unwritable, and leaves
        // the file untouched.
        return Fail(fault_ == StoreFault::Newer ? StoreFault::Newer : StoreFault::Unwritable,
                    "Could not " + doing + " in " + path_ + ": " +
                        ReasonOf(fault_ == StoreFault::Newer ? StoreFault::Newer : StoreFault::Unwritable) +
                        ". Everything saved before is kept.");
    }
    // BEGIN IMMEDIATE takes the write lock at once, so a busy file fails here, after waiting up to
    // BusyMilliseconds and before any work runs.
    if (!Exec("BEGIN IMMEDIATE")) return FailFromDatabase(doing);
    if (!work() || !Exec("COMMIT")) {
        // The error is recorded before the rollback so that the code read is the one from the
        // failing step.
        FailFromDatabase(doing);
        ResetCached();
        Exec("ROLLBACK");
        return false;
    }
    ResetCached();
    fault_ = StoreFault::None;
    error_.clear();
    // changed_ lets the next BackUpIfDue consider writing a backup.
    changed_ = true;
    ChangedElsewhere();  // this connection's own change is no news
    return true;
}

std::optional<std::int64_t> PersonalStore::AddBookmark(const Passage& passage, const std::string& label,
                                                       const std::string& folder) {
    std::int64_t id = 0;
    // Capture runs in the same transaction as the insert, so its failure rolls the insert back
    // too.
    const bool ok = Change("save the bookmark", [&] {
        Statement s(db_, "INSERT INTO bookmarks(first_verse, last_verse, label, folder, created) VALUES(?,?,?,?,?)");
        s.Bind(1, VerseKeyOf(passage.first)).Bind(2, VerseKeyOf(passage.last)).Bind(3, label).Bind(4, folder);
        s.Bind(5, Now());
        if (s.Step() != SQLITE_DONE) return false;
        // Read right after the insert and inside the transaction, so this is the id of this row.
        id = sqlite3_last_insert_rowid(db_);
        return Capture("bookmark", id);
    });
    // Gives nothing on any failure, with the reason left in error_.
    if (!ok) return std::nullopt;
    return id;
}

bool PersonalStore::UpdateBookmark(std::int64_t id, const std::string& label, const std::string& folder) {
    return Change("save the bookmark", [&] {
        // An unknown id updates no row, yet the step still reports done and the id is captured.
        Statement s(db_, "UPDATE bookmarks SET label=?, folder=? WHERE id=?");
        s.Bind(1, label).Bind(2, folder).Bind(3, id);
        return s.Step() == SQLITE_DONE && Capture("bookmark", id);
    });
}

bool PersonalStore::DeleteBookmark(std::int64_t id) {
    return Change("delete the bookmark", [&] {
        Statement s(db_, "DELETE FROM bookmarks WHERE id=?");
        s.Bind(1, id);
        return s.Step() == SQLITE_DONE && Capture("bookmark", id);
    });
}

std::optional<std::int64_t> PersonalStore::AddNote(const Passage& passage, const std::string& text) {
    std::int64_t id = 0;
    const bool ok = Change("save the note", [&] {
        Statement s(db_, "INSERT INTO notes(first_verse, last_verse, body, created, modified) VALUES(?,?,?,?,?)");
        const std::int64_t now = Now();
        s.Bind(1, VerseKeyOf(passage.first)).Bind(2, VerseKeyOf(passage.last)).Bind(3, text).Bind(4, now).Bind(5, now);
        if (s.Step() != SQLITE_DONE) return false;
        id = sqlite3_last_insert_rowid(db_);
        return Capture("note", id);
    });
    if (!ok) return std::nullopt;
    return id;
}

bool PersonalStore::UpdateNote(std::int64_t id, const std::string& text) {
    return Change("save the note", [&] {
        Statement s(db_, "UPDATE notes SET body=?, modified=? WHERE id=?");
        s.Bind(1, text).Bind(2, Now()).Bind(3, id);
        return s.Step() == SQLITE_DONE && Capture("note", id);
    });
}

bool PersonalStore::DeleteNote(std::int64_t id) {
    return Change("delete the note", [&] {
        Statement s(db_, "DELETE FROM notes WHERE id=?");
        s.Bind(1, id);
        return s.Step() == SQLITE_DONE && Capture("note", id);
    });
}

bool PersonalStore::SetHighlight(const Passage& passage, const std::string& colour) {
    return Change("save the highlight", [&] {
        // An empty colour removes the highlight of each verse; any other colour sets it, replacing
        // an earlier colour.
        Statement put(db_, colour.empty() ? "DELETE FROM highlights WHERE verse=?"
                                          : "INSERT OR REPLACE INTO highlights(verse, colour) VALUES(?,?)");
        // One prepared statement is bound, stepped and reset for each verse. A passage whose last
        // verse comes before its first changes nothing and still commits.
        for (VerseIndex v = passage.first; v <= passage.last; ++v) {
            put.Bind(1, VerseKeyOf(v));
            if (!colour.empty()) put.Bind(2, colour);
            // Each verse is captured by its key, the same form it is stored under.
            if (put.Step() != SQLITE_DONE || !Capture("highlight", VerseKeyOf(v))) return false;
            put.Reset();
        }
        return true;
    });
}

bool PersonalStore::Import(const PersonalData& data) {
    return Change("import the data", [&] {
        // Bookmarks and notes are added as new rows with their own times, even when equal rows
        // already exist; a highlight replaces the colour of its verse.
        for (const Bookmark& b : data.bookmarks) {
            Statement s(db_, "INSERT INTO bookmarks(first_verse, last_verse, label, folder, created) VALUES(?,?,?,?,?)");
            s.Bind(1, VerseKeyOf(b.passage.first)).Bind(2, VerseKeyOf(b.passage.last)).Bind(3, b.label);
            s.Bind(4, b.folder).Bind(5, b.created);
            if (s.Step() != SQLITE_DONE || !Capture("bookmark", sqlite3_last_insert_rowid(db_))) return false;
        }
        for (const Note& n : data.notes) {
            Statement s(db_, "INSERT INTO notes(first_verse, last_verse, body, created, modified) VALUES(?,?,?,?,?)");
            s.Bind(1, VerseKeyOf(n.passage.first)).Bind(2, VerseKeyOf(n.passage.last)).Bind(3, n.text);
            s.Bind(4, n.created).Bind(5, n.modified);
            if (s.Step() != SQLITE_DONE || !Capture("note", sqlite3_last_insert_rowid(db_))) return false;
        }
        for (const Highlight& h : data.highlights) {
            Statement s(db_, "INSERT OR REPLACE INTO highlights(verse, colour) VALUES(?,?)");
            s.Bind(1, VerseKeyOf(h.verse)).Bind(2, h.colour);
            if (s.Step() != SQLITE_DONE || !Capture("highlight", VerseKeyOf(h.verse))) return false;
        }
        // A study note whose uid is here already is kept as it is, unless
        // the imported one was changed later.
        for (const StudyNote& n : data.studyNotes) {
            if (!n.uid.empty()) {
                Statement there(db_, "SELECT id, modified FROM journal WHERE uid=?");
                there.Bind(1, n.uid);
                if (there.Step() == SQLITE_ROW) {
                    // If the stored note was modified at 120, an imported one at 100 or 120 is
                    // skipped, while one at 150 replaces it and its citations. A note without a
                    // uid is always added.
                    if (there.Int(1) >= n.modified) continue;
                    Statement drop(db_, "DELETE FROM journal WHERE id=?");
                    drop.Bind(1, there.Int(0));
                    Statement dropCited(db_, "DELETE FROM journal_citations WHERE note_id=?");
                    dropCited.Bind(1, there.Int(0));
                    if (drop.Step() != SQLITE_DONE || dropCited.Step() != SQLITE_DONE) return false;
                }
            }
            std::int64_t id = 0;
            // InsertStudyNote hands back the new row's id for CaptureStudyNote.
            if (!InsertStudyNote(db_, n, &id) || !CaptureStudyNote(id)) return false;
        }
        return true;
    });
}

bool PersonalStore::ResolveNoteConflict(std::int64_t noteId, const std::string& version, bool take) {
    std::string text;
    bool found = false;
    // The conflict's text is read before the transaction; when several entries match, the last
    // one's text is used.
    for (const NoteConflict& c : NoteConflicts())
        if (c.noteId == noteId && c.version == version) {
            text = c.text;
            found = true;
        }
    if (!found) return Fail(StoreFault::Failed, "That conflict version of the note is no longer there.");
    return Change(take ? "take the other version of the note" : "drop the other version of the note", [&] {
        // Taking the other version writes its text with a fresh modified time. Dropping it leaves
        // the body unchanged and only captures the note again with the version as extraBase_.
        if (take) {
            Statement s(db_, "UPDATE notes SET body=?, modified=? WHERE id=?");
            s.Bind(1, text).Bind(2, Now()).Bind(3, noteId);
            if (!s.Done()) return false;
        }
        // extraBase_ holds the version only during this Capture call and is cleared whether the
        // call succeeds or fails.
        extraBase_ = version;
        const bool ok = Capture("note", noteId);
        extraBase_.clear();
        return ok;
    });
}

bool PersonalStore::ResolveStudyNoteConflict(std::int64_t noteId, const std::string& version, bool take) {
    std::string text;
    bool found = false;
    for (const NoteConflict& c : StudyNoteConflicts())
        if (c.noteId == noteId && c.version == version) {
            text = c.text;
            found = true;
        }
    if (!found) return Fail(StoreFault::Failed, "That conflict version of the study note is no longer there.");
    return Change(take ? "take the other version of the study note" : "drop the other version of the study note", [&] {
        if (take) {
            Statement s(db_, "UPDATE journal SET body=?, modified=? WHERE id=?");
            s.Bind(1, text).Bind(2, Now()).Bind(3, noteId);
            // The citations are rewritten from the taken text so that they match the new body.
            if (!s.Done() || !WriteCitations(db_, noteId, text)) return false;
        }
        extraBase_ = version;
        const bool ok = CaptureStudyNote(noteId);
        extraBase_.clear();
        return ok;
    });
}

}  // namespace quillmere
