// The one database of a reader's own data (SQLite, the only code of the
// program that speaks to it): opened with an integrity check, migrated to
// the present schema, every change committed at once in a transaction of
// its own, shared with other running copies of the program (write-ahead
// log, a wait when the other copy is writing), and backed up beside itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personal/PlanProgress.h"
#include "personal/Records.h"
#include "personal/Sync.h"
#include "personal/SyncFormat.h"

struct sqlite3;

namespace quillmere {

struct SyncRecord;
class Statement;
struct SyncKind;
struct SyncSegment;

inline constexpr int PersonalSchemaVersion = 4;
inline constexpr std::string_view PersonalDatabaseName = "quillmere-personal.sqlite";

// Why a store could not be opened, read or written.
enum class StoreFault {
    None,
    Damaged,     // not a database, or its integrity check failed
    Newer,       // written by a newer version of the program
    Full,        // the disk is full
    Unwritable,  // a read-only folder or file, or no permission
    Busy,        // another copy of the program held it too long
    Failed,      // any other error of the file or the disk
};

class PersonalStore {
public:
    enum class Mode {
        Read,   // a missing file is an empty store, and nothing is created
        Write,  // the file (and its folder) is created when missing
    };

    PersonalStore();
    ~PersonalStore();
    PersonalStore(const PersonalStore&) = delete;
    PersonalStore& operator=(const PersonalStore&) = delete;

    // Opens path; false with Fault() and Error() set when it cannot be used.
    // A store opened for reading over a missing file is open and empty.
    bool Open(const std::string& path, Mode mode);
    // Backs up (BackUpIfDue) and closes. Also done by the destructor.
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    // Opened for writing, and the file may be written.
    bool Writable() const { return db_ != nullptr && writable_; }
    const std::string& Path() const { return path_; }
    StoreFault Fault() const { return fault_; }
    // The last failure as one line for the reader; says that what was
    // saved before is kept.
    const std::string& Error() const { return error_; }

    // Reading. On a read failure the lists are empty and Fault() is set.
    std::vector<Bookmark> Bookmarks();
    std::vector<Note> Notes();
    std::vector<Highlight> Highlights();
    // The passages of the notes alone (for the marks of the verses).
    std::vector<Passage> NotePassages();
    PersonalData All();
    // True when another connection (another copy of the program) has
    // committed since the last call.
    bool ChangedElsewhere();

    // Changes, each committed at once on its own; false (nothing changed)
    // on a failure. New records get their ids and times here.
    std::optional<std::int64_t> AddBookmark(const Passage& passage, const std::string& label,
                                            const std::string& folder);
    bool UpdateBookmark(std::int64_t id, const std::string& label, const std::string& folder);
    bool DeleteBookmark(std::int64_t id);
    std::optional<std::int64_t> AddNote(const Passage& passage, const std::string& text);
    bool UpdateNote(std::int64_t id, const std::string& text);
    bool DeleteNote(std::int64_t id);
    // Every verse of the passage in the colour; colour "" takes the
    // highlight off.
    bool SetHighlight(const Passage& passage, const std::string& colour);
    // Adds all records of data (bookmarks and notes as new records,
    // highlights over those there, study notes as new ones unless their uid
    // is there: then the later change is kept) in one transaction: all or
    // nothing.
    bool Import(const PersonalData& data);

    // The journal of study notes, newest change first, and the passages
    // each cites (stored with it, for the verse marks and "note:REF").
    std::vector<StudyNote> StudyNotes();
    std::optional<StudyNote> StudyNoteById(std::int64_t id);
    std::vector<Passage> CitedPassages();
    // The ids of the study notes citing a verse of the passage.
    std::vector<std::int64_t> StudyNotesCiting(const Passage& passage);
    // A new study note (its uid and times made here unless given, as an
    // import gives them), stored with the passages its text cites.
    std::optional<std::int64_t> AddStudyNote(const StudyNote& note);
    bool UpdateStudyNote(std::int64_t id, const std::string& title, const std::string& text);
    bool DeleteStudyNote(std::int64_t id);

    // Reading plans: every plan started, with the passages read.
    std::vector<PlanRecord> Plans();
    // Starts the plan on the date (a plan started before keeps its
    // readings and takes the new start date), and makes it the running
    // one.
    bool StartPlan(const std::string& name, const std::string& title, const std::string& source,
                   const std::string& start);
    // Makes a plan started before the running one again.
    bool SwitchPlan(std::int64_t id);
    // Marks parts of days of a plan read on the date (doneOn), or not read
    // (doneOn "").
    bool SetPlanReadings(std::int64_t planId, const std::vector<std::pair<int, int>>& dayParts, const std::string& doneOn);
    // Synchronising through a folder (PersonalSync.cpp). The first sync
    // joins: this database takes a device id and every record it holds goes
    // out; from then on every change is kept in the outbox in its own
    // transaction, and Synchronise writes it as a segment and applies what
    // the other devices wrote.
    SyncReport Synchronise(const SyncOptions& options);
    SyncStatus ReadSyncStatus();
    // The wall clock of the sync's clocks, in milliseconds since 1970 (the
    // system's unless set: tests set machines' clocks apart).
    void UseWallClock(std::function<std::int64_t()> clock) { wallClock_ = std::move(clock); }
    bool SyncJoined();
    // Changes wait in the outbox to go out.
    bool SyncPending();
    // The versions of notes edited on two machines at once that lost.
    std::vector<NoteConflict> NoteConflicts();
    // Takes the conflict version as the note's text, or drops it.
    bool ResolveNoteConflict(std::int64_t noteId, const std::string& version, bool take);
    // The same for the study notes of the journal (noteId: the study
    // note's id; the text is the Markdown, the title stays the winner's).
    std::vector<NoteConflict> StudyNoteConflicts();
    bool ResolveStudyNoteConflict(std::int64_t noteId, const std::string& version, bool take);

    // A backup beside the database now (BackupPath); false on a failure.
    bool BackUp();
    // At close: a backup when this session changed something and the
    // newest backup is a day old or none is there.
    bool BackUpIfDue();

private:
    bool Fail(StoreFault fault, const std::string& message);
    bool FailFromDatabase(const std::string& doing);
    bool Exec(const char* sql);
    bool Prepare(int mode);
    bool CheckIntegrity();
    bool Migrate();
    bool Change(const std::string& doing, const std::function<bool()>& work);
    // Keeps the present state of one row of a kind in the outbox (its
    // absence: a deletion); true at once when this database never joined.
    bool Capture(std::string_view kind, std::int64_t localId);
    // The same for a kind named by its own key (a study note's uid, a plan's
    // name, "<plan>/<day>/<part>").
    bool CaptureKey(std::string_view kind, const std::string& key);
    bool CaptureVersion(const SyncKind& kind, SyncRecord& record, const std::string& device);
    bool CaptureStudyNote(std::int64_t id, const std::string& uid = {});
    bool CaptureUnkeyed(const std::string& device);
    bool CaptureEveryUnkeyed();
    bool AddVersion(const SyncRecord& record, bool& isNew);
    bool ApplyWinner(const SyncKind& kind, const std::string& key);
    bool ApplyNatural(const SyncKind& kind, const SyncRecord& winner);
    bool ApplyDependents(const SyncKind& kind, const std::string& key);
    std::vector<NoteConflict> ConflictsOf(const SyncKind& kind);
    bool ApplySegment(const SyncSegment& segment, std::uint64_t hash, SyncReport& report,
                      std::int64_t now);
    bool SendOutbox(const SyncOptions& options, const std::string& device, SyncReport& report, std::int64_t now);
    bool CheckOwnFolder(const SyncOptions& options, std::string& device, SyncReport& report);
    void ReceiveAll(const SyncOptions& options, const std::string& device, SyncReport& report, std::int64_t now);
    void Compact(const SyncOptions& options, const std::string& device, std::int64_t now);
    std::string WriteState(const SyncOptions& options, const std::string& device, std::int64_t now);
    std::optional<std::string> Meta(const char* name);
    bool SetMeta(const char* name, const std::string& value);
    std::string NextClockText(const std::string& device);
    Statement& Cached(const std::string& sql);
    void ResetCached();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string error_;
    StoreFault fault_ = StoreFault::None;
    bool writable_ = false;
    bool changed_ = false;
    long long dataVersion_ = -1;
    std::function<std::int64_t()> wallClock_;
    std::string extraBase_;
    std::optional<SyncClock> batchClock_;  // the clock of a batch of captures, written at its end
    std::map<std::string, std::unique_ptr<Statement>> cache_;  // a conflict version a note's next version replaces too
};

// ---- the files beside the database --------------------------------------

// The database in the settings folder: the folder part of the settings
// file's path + PersonalDatabaseName.
std::string PersonalDatabasePath(const std::string& settingsFile);

// The backups of the database at path, newest first.
std::vector<std::string> BackupFiles(const std::string& path);
// How many backups are kept; older ones are removed after a new one.
inline constexpr std::size_t KeptBackups = 5;

// Moves a damaged database (with its write-ahead log) aside, untouched,
// to "<path>.damaged-<time>"; returns the new path, "" on a failure.
std::string KeepDamagedAside(const std::string& path);
// Copies a backup to path (where no database is); false on a failure.
bool RestoreBackup(const std::string& backup, const std::string& path);

// A one-line message for a damaged database: where it is or was kept, and
// the newest backup when there is one.
std::string DamagedMessage(const std::string& path, const std::string& keptAt,
                           const std::vector<std::string>& backups);

}  // namespace quillmere
