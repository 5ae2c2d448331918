// Synchronising the reader's data through a folder: the outbox filled in
// the transaction of each change, segments written and applied, the
// versions of each record and the rule that picks the one shown.
//
// Every record (one bookmark, note, highlight, study note, plan started or
// passage read) has versions, each named by its hybrid logical clock and
// naming the versions it replaced (its bases). The versions no other
// version replaced are the heads; what the table holds is the winning
// head: the one with the highest clock (clock text, then device id), and
// for notes and study notes the highest that is not a deletion, so that
// text written on one machine while the note was deleted on another is
// kept. A note's other heads are its conflict versions until the reader
// takes or drops them. The heads follow from the set of versions
// alone, whatever order they arrived in, so every device ends the same.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "personal/PersonalStore.h"
#include "personal/SqlStatement.h"
#include "personal/StoreStatements.h"
#include "platform/FileNames.h"
#include "personal/SyncFolder.h"
#include "personal/SyncFormat.h"
#include "personal/SyncKinds.h"
#include "settings/Paths.h"

namespace quillmere {

namespace {

// A received clock whose wall time runs more than this far ahead of the local time gives a notice
// in ApplySegment. For example, a wall time 7.5 minutes (450000 ms) ahead reads "7 minutes off",
// and one 4 minutes ahead gives none.
constexpr std::int64_t ClockTolerance = 5 * 60 * 1000;  // five minutes

// The system clock in milliseconds since 1970. It is used only when neither the options nor
// UseWallClock supply a clock.
std::int64_t SystemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Writes the 64-bit hash as 16 zero-padded lower-case hex digits, so that HashOfText reads it
// back. For example, 255 becomes "00000000000000ff".
std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The reverse of HashText. An empty text (no "hash" meta yet) reads as 0, which is the previous
// hash a first segment chains to.
std::uint64_t HashOfText(const std::string& text) {
    return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 16);
}

// Joins the kind's columns with ", " in their declared order. ReadFields and BindFields rely on
// that order: field i goes with column i. Columns {label, folder} give "label, folder".
std::string SelectColumns(const SyncKind& kind) {
    std::string list;
    for (const auto column : kind.columns) list += (list.empty() ? "" : ", ") + std::string(column);
    return list;
}

// Binds field i to parameter from+i: numbers as integers, anything else as text. Callers choose
// from: 2 after a row id, 1 for a plain insert or update, keyParts+1 after a natural key's parts.
// Always returns true; a failed bind shows only when the statement runs.
bool BindFields(Statement& s, int from, const std::vector<SyncValue>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (const auto* n = std::get_if<std::int64_t>(&fields[i]))
            s.Bind(from + static_cast<int>(i), *n);
        else
            s.Bind(from + static_cast<int>(i), std::get<std::string>(fields[i]));
    }
    return true;
}

// Whether a column holds a number is decided by its name alone. ReadFields reads these as integers
// and FieldsFit requires them to be integers, so both sides of a sync agree on the field types.
bool IsNumberColumn(std::string_view c) {
    return c == "first_verse" || c == "last_verse" || c == "created" || c == "modified" || c == "chosen";
}

// Accepts 1 to 12 ASCII digits and nothing else (no sign, no spaces). Twelve digits keep the later
// stoll/stoull far inside the range of a 64-bit integer. "12" passes; "", "-1" and "1a" fail.
bool AllDigits(std::string_view text) {
    if (text.empty() || text.size() > 12) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// A natural key's parts: the first as it is, the others numbers split off
// from its end ("bible-in-a-year/12/0").
std::optional<std::vector<std::string>> KeyParts(const SyncKind& kind, std::string_view key) {
    // Peels keyParts-1 numeric parts off the end, each after the last slash, so the first part may
    // itself contain slashes. With keyParts 3, "bible-in-a-year/12/0" gives
    // {"bible-in-a-year","12","0"}. "plan/x/0", "plan/12" or "/12/0" give nullopt. With keyParts 1
    // the whole key is the one part.
    std::vector<std::string> parts(static_cast<std::size_t>(kind.keyParts));
    for (int i = kind.keyParts - 1; i > 0; --i) {
        const std::size_t slash = key.rfind('/');
        if (slash == std::string_view::npos || !AllDigits(key.substr(slash + 1))) return std::nullopt;
        parts[static_cast<std::size_t>(i)] = std::string(key.substr(slash + 1));
        key = key.substr(0, slash);
    }
    if (key.empty()) return std::nullopt;
    parts[0] = std::string(key);
    return parts;
}

// Part 0 goes in as text and the rest as integers at parameters 2 and up, the order the kinds'
// readSql, writeSql and deleteSql expect. stoll only sees texts that KeyParts already checked as
// digits.
void BindKey(Statement& s, const std::vector<std::string>& parts) {
    s.Bind(1, parts[0]);
    for (std::size_t i = 1; i < parts.size(); ++i) s.Bind(static_cast<int>(i) + 1, std::stoll(parts[i]));
}

// Appends one field per column, reading result column i for kind column i. The SELECT must
// therefore list the columns in the kind's order, as SelectColumns and the kind's readSql do.
void ReadFields(const SyncKind& kind, const Statement& row, SyncRecord& r) {
    for (std::size_t i = 0; i < kind.columns.size(); ++i) {
        if (!IsNumberColumn(kind.columns[i]))
            r.fields.emplace_back(row.Text(static_cast<int>(i)));
        else
            r.fields.emplace_back(row.Int(static_cast<int>(i)));
    }
}

// The fields of a record fit its kind: as many as its columns, verse keys
// and times as numbers, texts as texts.
bool FieldsFit(const SyncKind& kind, const SyncRecord& r) {
    // The key is checked even for a deletion, since ApplyWinner parses it. A deletion carries no
    // fields, so the field checks come after the deleted test.
    if (kind.keying == SyncKeying::RowNumber && !AllDigits(r.key)) return false;
    if (kind.keying == SyncKeying::Natural && !KeyParts(kind, r.key)) return false;
    if (r.deleted) return true;
    if (r.fields.size() != kind.columns.size()) return false;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        const bool number = IsNumberColumn(kind.columns[i]);
        if (number != std::holds_alternative<std::int64_t>(r.fields[i])) return false;
    }
    return true;
}

// Drops a final 's' only for exactly one. Plural(1,"changes") gives "1 change", while
// Plural(0,"changes") gives "0 changes".
std::string Plural(std::size_t n, std::string_view plural) {
    std::string word(plural);
    if (n == 1 && word.ends_with('s')) word.pop_back();
    return std::to_string(n) + " " + word;
}

}  // namespace

// Kinds come in map order, which is alphabetical by plural. For example, received {notes:2,
// bookmarks:1} with 3 sent gives "in: 1 bookmark, 2 notes; out: 3 changes". Nothing either way
// gives "nothing new".
std::string SyncReport::Summary() const {
    std::string in;
    for (const auto& [kind, n] : received) in += (in.empty() ? "" : ", ") + Plural(n, kind);
    std::string text;
    if (!in.empty()) text = "in: " + in;
    if (sentRecords) text += (text.empty() ? "" : "; ") + std::string("out: ") + Plural(sentRecords, "changes");
    return text.empty() ? "nothing new" : text;
}

std::string SyncStatusLine(const SyncStatus& status, std::int64_t nowMs) {
    // No line at all until this database has joined and a sync has finished (last_sync is set).
    if (!status.joined || status.lastSync == 0) return {};
    // A negative age, when lastSync is later than now, is clamped to zero and reads "just now".
    // Below 120 minutes the age is shown in minutes, so 119 gives "119 minutes ago". Above that it
    // is whole hours, so 150 minutes gives "2 hours ago".
    const std::int64_t minutes = std::max<std::int64_t>(0, (nowMs - status.lastSync) / 60000);
    std::string line = "synchronised ";
    if (minutes == 0)
        line += "just now";
    else if (minutes < 120)
        line += Plural(static_cast<std::size_t>(minutes), "minutes") + " ago";
    else
        line += Plural(static_cast<std::size_t>(minutes / 60), "hours") + " ago";
    // Only other devices with something new are listed, by name, or by id when they sent no name.
    for (const SyncDevice& d : status.devices)
        if (!d.self && !d.news.empty()) line += "; from " + (d.name.empty() ? d.id : d.name) + ": " + d.news;
    // Conflict versions of notes and of study notes are counted together.
    if (const std::size_t n = status.conflicts.size() + status.studyConflicts.size())
        line += "; " + Plural(n, "conflict versions");
    // Of several notices, only the first fits the one line.
    if (!status.notices.empty()) line += "; " + status.notices.front();
    return line;
}

// ---- the database's side ----------------------------------------------------

// The statements a sync runs for every record are prepared once.
Statement& PersonalStore::Cached(const std::string& sql) {
    // Statements are keyed by their SQL text, so statements built from a kind's names are reused
    // too. Two Cached calls with the same text return the same object, so a caller must be done
    // with one before asking for it again; this is why loops collect their rows first.
    auto& s = cache_[sql];
    if (!s) s = std::make_unique<Statement>(db_, sql);
    s->Reset();
    return *s;
}

// Resets every cached statement, so none is left partway through its rows holding a read open on
// the database.
void PersonalStore::ResetCached() {
    for (auto& [sql, s] : cache_) s->Reset();
}

// nullopt when no row has the name. The text is copied before the Reset that ends the read.
std::optional<std::string> PersonalStore::Meta(const char* name) {
    Statement& s = Cached("SELECT value FROM sync_meta WHERE name=?");
    s.Bind(1, std::string(name));
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    std::string value = s.Text(0);
    s.Reset();
    return value;
}

// INSERT OR REPLACE on the name: setting a name again overwrites its value.
bool PersonalStore::SetMeta(const char* name, const std::string& value) {
    Statement& s = Cached("INSERT OR REPLACE INTO sync_meta(name, value) VALUES(?,?)");
    s.Bind(1, std::string(name)).Bind(2, value);
    return s.Done();
}

// A database counts as joined once it holds a device id, which Synchronise sets at the first sync.
bool PersonalStore::SyncJoined() { return db_ && Meta("device").has_value(); }

bool PersonalStore::SyncPending() {
    if (!db_) return false;
    Statement& s = Cached("SELECT 1 FROM sync_outbox LIMIT 1");
    // True when at least one outbox row exists; nothing is decoded.
    return s.Step() == SQLITE_ROW;
}

// Continues from the batch clock while a batch runs, otherwise from the stored "clock", otherwise
// from a default SyncClock, and advances by NextClock with the wall time and device.
std::string PersonalStore::NextClockText(const std::string& device) {
    SyncClock last;
    if (batchClock_) {
        last = *batchClock_;
    } else if (const auto text = Meta("clock")) {
        if (const auto c = SyncClock::Parse(*text)) last = *c;
    }
    const SyncClock next = NextClock(last, wallClock_ ? wallClock_() : SystemMs(), device);
    if (batchClock_) {
        // Kept in the database once, at the end of the batch.
        batchClock_ = next;
        return next.Text();
    }
    // Outside a batch each clock is stored at once, so the next capture, even from another
    // connection after this one commits, starts past it.
    SetMeta("clock", next.Text());
    return next.Text();
}

// Adds one version of a record. isNew is false when the version was already there, so a record
// received twice (overlapping snapshots and segments) changes nothing.
bool PersonalStore::AddVersion(const SyncRecord& r, bool& isNew) {
    isNew = false;
    {
        Statement& known = Cached("SELECT 1 FROM sync_versions WHERE kind=? AND key=? AND clock=?");
        known.Bind(1, r.kind).Bind(2, r.key).Bind(3, r.clock);
        if (known.Step() == SQLITE_ROW) return true;
    }
    // Each base stops being a head and loses its record body. Only heads keep a body, which is
    // what snapshots and ApplyWinner read.
    Statement& supersede = Cached("UPDATE sync_versions SET head=0, record=NULL WHERE kind=? AND key=? AND clock=?");
    Statement& placeholder = Cached("INSERT OR IGNORE INTO sync_versions(kind, key, clock, head) VALUES(?,?,?,0)");
    for (const std::string& base : r.bases) {
        supersede.Bind(1, r.kind).Bind(2, r.key).Bind(3, base);
        if (!supersede.Done()) return false;
        supersede.Reset();
        // No row changed means the base has not arrived yet. The placeholder (head 0, no body)
        // makes the known check above skip it when it does arrive. Example: c2 with base c1
        // arriving before c1 leaves heads {c2}; c1 then c2 also leaves {c2}. The heads depend only
        // on the set of versions.
        if (sqlite3_changes(db_) == 0) {
            // Replaced before it arrived: when it does, it is known.
            placeholder.Bind(1, r.kind).Bind(2, r.key).Bind(3, base);
            if (!placeholder.Done()) return false;
            placeholder.Reset();
        }
    }
    // The new version enters as a head. Its deleted flag is a column of its own so that
    // ApplyWinner and ConflictsOf can sort and filter on it.
    Statement& add = Cached("INSERT INTO sync_versions(kind, key, clock, head, deleted, record) VALUES(?,?,?,1,?,?)");
    add.Bind(1, r.kind).Bind(2, r.key).Bind(3, r.clock).Bind(4, r.deleted ? 1 : 0);
    add.BindBlob(5, EncodeRecord(r));
    if (!add.Done()) return false;
    isNew = true;
    return true;
}

bool PersonalStore::ApplyWinner(const SyncKind& kind, const std::string& key) {
    std::optional<SyncRecord> winner;
    {
        // Highest clock first; for a kind that keeps concurrent text, the
        // highest that is not a deletion.
        const std::string order = kind.conflictField >= 0 ? "deleted, clock DESC" : "clock DESC";
        // deleted sorts 0 before 1, so for a kind with a conflict field a live head beats any
        // deletion. Only when every head is a deletion does the newest deletion win. Example: a
        // note with heads c5 (deleted) and c3 (live) shows c3, while a bookmark with the same
        // heads is deleted.
        Statement& heads = Cached("SELECT record FROM sync_versions WHERE kind=? AND key=? AND head=1 ORDER BY " + order +
                                 " LIMIT 1");
        heads.Bind(1, std::string(kind.name)).Bind(2, key);
        if (heads.Step() == SQLITE_ROW) winner = DecodeRecord(heads.Blob(0));
    }
    // A winner that does not decode or fit its kind leaves the table as it is. It returns true so
    // that one odd record does not roll back the rest of the segment.
    if (!winner || !FieldsFit(kind, *winner)) return true;  // nothing this program can show
    if (kind.keying == SyncKeying::Natural) return ApplyNatural(kind, *winner);
    // The local row: a row-number kind's key is the row id itself, the same on every device. A
    // local-row-id kind goes through the sync_keys map and has no row when this device never made
    // one.
    std::optional<std::int64_t> local;
    if (kind.keying == SyncKeying::RowNumber) {
        local = std::stoll(key);
    } else {
        Statement& find = Cached("SELECT local_id FROM sync_keys WHERE kind=? AND key=?");
        find.Bind(1, std::string(kind.name)).Bind(2, key);
        if (find.Step() == SQLITE_ROW) local = find.Int(0);
    }
    const std::string table(kind.table), keyColumn(kind.keyColumn), name(kind.name);
    // A deletion removes the row when there is one. For local-row-id kinds it also removes the
    // mapping, so the key can no longer point at a row id SQLite may give again.
    if (winner->deleted) {
        if (!local) return true;
        Statement& del = Cached("DELETE FROM " + table + " WHERE " + keyColumn + "=?");
        del.Bind(1, *local);
        if (!del.Done()) return false;
        if (kind.keying == SyncKeying::RowNumber) return true;
        Statement& unmap = Cached("DELETE FROM sync_keys WHERE kind=? AND key=?");
        unmap.Bind(1, name).Bind(2, key);
        return unmap.Done();
    }
    const std::string columns = SelectColumns(kind);
    std::string marks;
    for (std::size_t i = 0; i < kind.columns.size(); ++i) marks += i ? ",?" : "?";
    // Row-number kinds write the row at the id the key names, creating or replacing it.
    if (kind.keying == SyncKeying::RowNumber) {
        Statement& put = Cached("INSERT OR REPLACE INTO " + table + "(" + keyColumn + ", " + columns + ") VALUES(?," +
                               marks + ")");
        put.Bind(1, *local);
        BindFields(put, 2, winner->fields);
        return put.Done();
    }
    // A mapped row is updated in place. If the mapped row is gone (zero changes), the stale
    // mapping is dropped and a new row is inserted below.
    if (local) {
        std::string set;
        for (const auto column : kind.columns) set += (set.empty() ? "" : ", ") + std::string(column) + "=?";
        Statement& update = Cached("UPDATE " + table + " SET " + set + " WHERE " + keyColumn + "=?");
        BindFields(update, 1, winner->fields);
        update.Bind(static_cast<int>(kind.columns.size()) + 1, *local);
        if (!update.Done()) return false;
        if (sqlite3_changes(db_) > 0) return true;
        Statement& unmap = Cached("DELETE FROM sync_keys WHERE kind=? AND key=?");
        unmap.Bind(1, name).Bind(2, key);
        if (!unmap.Done()) return false;
    }
    // A new row takes a fresh local id, and the key is mapped to it through
    // sqlite3_last_insert_rowid. That call is read while binding, right after the insert and
    // before any other insert.
    Statement& insert = Cached("INSERT INTO " + table + "(" + columns + ") VALUES(" + marks + ")");
    BindFields(insert, 1, winner->fields);
    if (!insert.Done()) return false;
    Statement& map = Cached("INSERT INTO sync_keys(kind, key, local_id) VALUES(?,?,?)");
    map.Bind(1, name).Bind(2, key).Bind(3, sqlite3_last_insert_rowid(db_));
    return map.Done();
}

// A record named by its own key: written through its kind's statements. A
// study note's citations follow its text; a plan brings the readings that
// came before it.
bool PersonalStore::ApplyNatural(const SyncKind& kind, const SyncRecord& winner) {
    // A key that does not split into the kind's parts is ignored, as in ApplyWinner.
    const auto parts = KeyParts(kind, winner.key);
    if (!parts) return true;
    // Study notes are recognised by their table. Their key is the uid, looked up in the journal to
    // find the local id that the citations hang on.
    const bool studyNote = kind.table == "journal";
    std::optional<std::int64_t> noteId;
    const auto findNote = [&] {
        Statement& find = Cached("SELECT id FROM journal WHERE uid=?");
        find.Bind(1, winner.key);
        noteId.reset();
        if (find.Step() == SQLITE_ROW) noteId = find.Int(0);
        find.Reset();
    };
    if (studyNote) {
        findNote();
        // The old citations are cleared first: a deletion leaves none, and a write then stores
        // those of the winning text.
        if (noteId && !store::WriteCitations(db_, *noteId, "")) return false;
    }
    if (winner.deleted) {
        // A kind without delete SQL keeps its row when a deletion wins.
        if (kind.deleteSql.empty()) return true;
        Statement& del = Cached(std::string(kind.deleteSql));
        BindKey(del, *parts);
        return del.Done();
    }
    Statement& put = Cached(std::string(kind.writeSql));
    BindKey(put, *parts);
    // The key parts fill parameters 1..keyParts, so the fields start right after them.
    BindFields(put, kind.keyParts + 1, winner.fields);
    if (!put.Done()) return false;
    if (studyNote) {
        // Looked up again after the write, because the write may have just created the journal
        // row.
        findNote();
        const auto& body = winner.fields[static_cast<std::size_t>(kind.conflictField)];
        if (noteId && !store::WriteCitations(db_, *noteId, std::get<std::string>(body))) return false;
    }
    // A plan written here also applies the readings stored for it (its dependent kind).
    return ApplyDependents(kind, winner.key);
}

bool PersonalStore::ApplyDependents(const SyncKind& kind, const std::string& key) {
    // Only kinds that name a registered dependent kind have anything to apply.
    if (kind.dependent.empty()) return true;
    const SyncKind* dependent = FindSyncKind(kind.dependent);
    if (!dependent) return true;
    const std::string prefix = key + "/";
    std::vector<std::string> keys;
    {
        Statement& heads = Cached("SELECT DISTINCT key FROM sync_versions WHERE kind=? AND head=1 AND key>? AND key<?");
        // The keys starting with key + "/" are exactly those between key + "/" and key + "0",
        // since '0' is the character after '/'. For plan "p", "p/12/1" is inside the range, while
        // "p2/1/0" and "p-x/1/0" are outside it.
        heads.Bind(1, std::string(dependent->name)).Bind(2, prefix).Bind(3, key + "0");  // '0' follows '/'
        while (heads.Step() == SQLITE_ROW) keys.push_back(heads.Text(0));
    }
    // The keys are collected first and applied afterwards, so the SELECT has finished before
    // ApplyWinner runs its own cached statements.
    for (const std::string& k : keys)
        if (!ApplyWinner(*dependent, k)) return false;
    return true;
}

// The new version of a record made here: it replaces the heads this
// device has seen, is kept among the versions and goes into the outbox.
bool PersonalStore::CaptureVersion(const SyncKind& kind, SyncRecord& r, const std::string& device) {
    {
        // An edit of a note replaces the version shown; a deletion (and any
        // change of a kind without conflict versions) replaces all heads.
        const bool shownOnly = kind.conflictField >= 0 && !r.deleted;
        // Same order as ApplyWinner, so the first head is the one shown. For a note edit
        // (shownOnly), only that head becomes a base and the other heads stay as conflict
        // versions. A deletion, or any change of another kind, names every head. Example: note
        // heads c7 (shown) and c6, edited here, give bases [c7], and c6 is still a conflict
        // version.
        const std::string order = kind.conflictField >= 0 ? "deleted, clock DESC" : "clock DESC";
        Statement& heads = Cached("SELECT clock FROM sync_versions WHERE kind=? AND key=? AND head=1 ORDER BY " + order);
        heads.Bind(1, r.kind).Bind(2, r.key);
        while (heads.Step() == SQLITE_ROW) {
            r.bases.push_back(heads.Text(0));
            if (shownOnly) break;
        }
        heads.Reset();
        // extraBase_, when set, is named as a base too, so that version also stops being a head.
        if (!extraBase_.empty()) r.bases.push_back(extraBase_);
    }
    // The clock is taken after the bases, so it is always newer than any clock this device made
    // before. AddVersion then makes this the head, and the same encoded record, bases included,
    // goes into the outbox.
    r.clock = NextClockText(device);
    bool isNew = false;
    if (!AddVersion(r, isNew)) return false;
    Statement& out = Cached("INSERT INTO sync_outbox(record) VALUES(?)");
    out.BindBlob(1, EncodeRecord(r));
    return out.Done();
}

bool PersonalStore::Capture(std::string_view kindName, std::int64_t localId) {
    // Before the first sync there is no device id, and changes are not kept for syncing.
    const auto device = Meta("device");
    if (!device) return true;
    const SyncKind* kind = FindSyncKind(kindName);
    // Natural-key kinds go through CaptureKey; Capture refuses them.
    if (!kind || kind->keying == SyncKeying::Natural) return false;
    const std::string name(kind->name);
    std::string key;
    bool mapped = false;
    if (kind->keying == SyncKeying::RowNumber) {
        key = std::to_string(localId);
    } else {
        Statement& find = Cached("SELECT key FROM sync_keys WHERE kind=? AND local_id=?");
        find.Bind(1, name).Bind(2, localId);
        if (find.Step() == SQLITE_ROW) {
            key = find.Text(0);
            mapped = true;
        }
    }
    SyncRecord r;
    r.kind = name;
    {
        Statement& row = Cached("SELECT " + SelectColumns(*kind) + " FROM " + std::string(kind->table) + " WHERE " +
                               std::string(kind->keyColumn) + "=?");
        row.Bind(1, localId);
        // A missing row is captured as a deletion of the key.
        if (row.Step() == SQLITE_ROW)
            ReadFields(*kind, row, r);
        else
            r.deleted = true;
        row.Reset();
    }
    // A local-row-id row without a mapping has never gone out. If it is already gone, there is
    // nothing to tell. Otherwise it gets a new random key (two device ids joined) and a mapping in
    // the same transaction.
    if (kind->keying == SyncKeying::LocalRowId && !mapped) {
        if (r.deleted) return true;  // never seen by any other device
        key = NewDeviceId() + NewDeviceId();
        Statement& map = Cached("INSERT INTO sync_keys(kind, key, local_id) VALUES(?,?,?)");
        map.Bind(1, name).Bind(2, key).Bind(3, localId);
        if (!map.Done()) return false;
    }
    r.key = key;
    if (!CaptureVersion(*kind, r, *device)) return false;
    // Once its deletion is captured, the mapping goes, so the local id no longer refers to the
    // key.
    if (r.deleted && kind->keying == SyncKeying::LocalRowId) {
        Statement& unmap = Cached("DELETE FROM sync_keys WHERE kind=? AND key=?");
        unmap.Bind(1, name).Bind(2, key);
        return unmap.Done();
    }
    return true;
}

bool PersonalStore::CaptureKey(std::string_view kindName, const std::string& key) {
    const auto device = Meta("device");
    if (!device) return true;
    const SyncKind* kind = FindSyncKind(kindName);
    // Only natural-key kinds, with a key that splits into the kind's parts, are accepted.
    if (!kind || kind->keying != SyncKeying::Natural) return false;
    const auto parts = KeyParts(*kind, key);
    if (!parts) return false;
    SyncRecord r;
    r.kind = std::string(kind->name);
    r.key = key;
    {
        Statement& row = Cached(std::string(kind->readSql));
        // The row is read by its key parts through the kind's own read SQL.
        BindKey(row, *parts);
        if (row.Step() == SQLITE_ROW)
            ReadFields(*kind, row, r);
        else
            r.deleted = true;
        row.Reset();
    }
    if (r.deleted) {
        // Gone before any other device saw it: nothing to tell.
        Statement& known = Cached("SELECT 1 FROM sync_versions WHERE kind=? AND key=? LIMIT 1");
        // A deletion is captured only when some version of the key exists, here or received.
        known.Bind(1, r.kind).Bind(2, key);
        const bool seen = known.Step() == SQLITE_ROW;
        known.Reset();
        if (!seen) return true;
    }
    if (!CaptureVersion(*kind, r, *device)) return false;
    // A plan started here again takes the readings other machines checked.
    return r.deleted || ApplyDependents(*kind, key);
}

// Needs the caller's transaction (Synchronise runs it in one). The device parameter is unused.
bool PersonalStore::CaptureUnkeyed(const std::string&) {
    // The clock of a batch (all of a first join's records) lives in memory
    // until its end: one write of it instead of one a record. The batch is
    // in one transaction, which no other connection can write into.
    batchClock_ = SyncClock{};
    // The batch clock starts from the stored one, so clocks made in the batch continue past it.
    if (const auto text = Meta("clock"))
        if (const auto c = SyncClock::Parse(*text)) batchClock_ = *c;
    const SyncClock before = *batchClock_;
    const bool ok = CaptureEveryUnkeyed();
    const SyncClock last = *batchClock_;
    batchClock_.reset();
    // batchClock_ is cleared whether the captures succeeded or not. The clock is written only when
    // it moved, and a failure makes the whole call false, which rolls the caller's transaction
    // back.
    return ok && (last == before || SetMeta("clock", last.Text()));
}

bool PersonalStore::CaptureEveryUnkeyed() {
    for (const SyncKind& kind : SyncKinds()) {
        const std::string table(kind.table), keyColumn(kind.keyColumn), name(kind.name);
        const bool natural = kind.keying == SyncKeying::Natural;
        {
            // As many rows as keys: nothing was made without its capture
            // (the common case, and far cheaper than the search below).
            const std::string count =
                "SELECT (SELECT count(*) FROM " + (natural ? "(" + std::string(kind.keysSql) + ")" : table) + ") = " +
                (kind.keying == SyncKeying::LocalRowId
                     ? "(SELECT count(*) FROM sync_keys WHERE kind='" + name + "')"
                     : "(SELECT count(DISTINCT key) FROM sync_versions WHERE kind='" + name + "' AND head=1 AND deleted=0)");
            Statement& same = Cached(count);
            const bool skip = same.Step() == SQLITE_ROW && same.Int(0) == 1;
            same.Reset();
            if (skip) continue;
        }
        if (natural) {
            // Each key there without a version that shows it.
            std::vector<std::string> present;
            // Natural kinds: each present key without a live head is captured by key.
            if (!ReadRows(db_, std::string(kind.keysSql).c_str(), [&](const Statement& s) { present.push_back(s.Text(0)); }))
                return false;
            std::set<std::string> kept;
            if (!ReadRows(db_,
                          ("SELECT DISTINCT key FROM sync_versions WHERE kind='" + name + "' AND head=1 AND deleted=0")
                              .c_str(),
                          [&](const Statement& s) { kept.insert(s.Text(0)); }))
                return false;
            for (const std::string& key : present)
                if (!kept.contains(key) && !CaptureKey(kind.name, key)) return false;
            continue;
        }
        std::vector<std::int64_t> rows;
        // Other kinds: rows with no mapping (local-row-id), or whose id as text is not a live head
        // key (row-number). The ids are gathered first and captured afterwards, since Capture runs
        // statements of its own.
        const std::string sql =
            kind.keying == SyncKeying::LocalRowId
                ? "SELECT " + keyColumn + " FROM " + table + " WHERE " + keyColumn +
                      " NOT IN (SELECT local_id FROM sync_keys WHERE kind='" + name + "')"
                : "SELECT " + keyColumn + " FROM " + table + " WHERE CAST(" + keyColumn +
                      " AS TEXT) NOT IN (SELECT key FROM sync_versions WHERE kind='" + name + "' AND head=1 AND deleted=0)";
        if (!ReadRows(db_, sql.c_str(), [&](const Statement& s) { rows.push_back(s.Int(0)); })) return false;
        for (const std::int64_t row : rows)
            if (!Capture(kind.name, row)) return false;
    }
    return true;
}

// ---- the folder's side -------------------------------------------------------

namespace {

// Runs work in one transaction of its own.
template <typename Work>
bool InTransaction(sqlite3* db, Work work) {
    // BEGIN IMMEDIATE takes the write lock at the start, so a copy busy writing makes this fail
    // before any work is done. Because SQLite has no nested BEGIN, work must not open a
    // transaction of its own.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // A false from work, or a failed COMMIT, rolls everything back.
    if (!work() || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

std::optional<DecodedSegment> ReadSegment(const std::string& path) {
    // nullopt only when the file cannot be read. A decoded segment still carries its check, which
    // callers must test.
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return DecodeSegment(*bytes);
}

}  // namespace

// Our own folder tells whether another copy of this database writes there
// too (a cloned profile, a copied disk, a restored backup): a segment past
// the last one we wrote, or ours with another hash. Then this database takes
// a new device id and sends again every record it holds; the other writer's
// segments are read from then on as another device's.
bool PersonalStore::CheckOwnFolder(const SyncOptions& options, std::string& device, SyncReport& report) {
    // The sequence and hash of the last segment this database wrote; "0" and 0 before the first.
    const std::uint64_t last = std::stoull(Meta("sequence").value_or("0"));
    const std::uint64_t lastHash = HashOfText(Meta("hash").value_or(""));
    const DeviceFiles own = ListDeviceFiles(options.folder, device);
    bool another = false;
    // Our last segment still there, valid, but with a hash other than the one we stored means
    // another writer replaced it.
    if (const auto it = own.segments.find(last); last > 0 && it != own.segments.end()) {
        const auto mine = ReadSegment(it->second);
        if (mine && mine->check == SegmentCheck::Valid && mine->hash != lastHash) another = true;
    }
    // Segments past ours come from a crash after writing or from another writer.
    if (!another && !own.segments.empty() && own.segments.rbegin()->first > last) {
        // The one we renamed into place before a crash stopped us from
        // marking the outbox is ours: its records are still in the outbox.
        const auto next = own.segments.find(last + 1);
        const auto seg = next == own.segments.end() ? std::nullopt : ReadSegment(next->second);
        // It is ours only when it is exactly last+1, valid, chains to our last hash, and the
        // outbox holds its records in order.
        bool ours = own.segments.rbegin()->first == last + 1 && seg && seg->check == SegmentCheck::Valid &&
                    seg->segment.previousHash == lastHash;
        std::int64_t upTo = 0;
        if (ours) {
            std::size_t i = 0;
            // Walks the outbox in order, matching the segment's records one after another. upTo
            // ends at the outbox row of the last match. Example: outbox rows 4, 5, 6 holding r1,
            // r2, r3 against a segment of r1, r2 give i=2 and upTo 5; row 6 goes out at the next
            // send.
            ReadRows(db_, "SELECT n, record FROM sync_outbox ORDER BY n", [&](const Statement& s) {
                const auto r = DecodeRecord(s.Blob(1));
                if (i < seg->segment.records.size() && r && *r == seg->segment.records[i]) {
                    ++i;
                    upTo = s.Int(0);
                }
            });
            ours = i == seg->segment.records.size();
        }
        if (ours) {
            // Finishes what the crash left: the sent rows leave the outbox, and the sequence and
            // hash move to that segment.
            return InTransaction(db_, [&] {
                Statement done(db_, "DELETE FROM sync_outbox WHERE n<=?");
                done.Bind(1, upTo);
                return done.Done() && SetMeta("sequence", std::to_string(last + 1)) &&
                       SetMeta("hash", HashText(seg->hash));
            });
        }
        if (seg && seg->check == SegmentCheck::NotArrived && own.segments.rbegin()->first == last + 1)
            return true;  // still arriving from the synchroniser: decide later
        // Any other segment past ours, or one that does not match, means another writer.
        another = true;
    }
    if (!another) return true;
    const std::string renewed = NewDeviceId();
    const bool ok = InTransaction(db_, [&] {
        // The old id is kept as another device with applied at our last sequence and hash. Our own
        // segments are then not read again, and the other writer's later ones are read as another
        // device's.
        Statement old(db_, "INSERT OR REPLACE INTO sync_devices(device, name, applied, hash) VALUES(?,?,?,?)");
        old.Bind(1, device).Bind(2, Meta("name").value_or("")).Bind(3, static_cast<std::int64_t>(last));
        old.Bind(4, HashText(lastHash));
        if (!old.Done()) return false;
        std::vector<std::string> heads;
        if (!ReadRows(db_, "SELECT record FROM sync_versions WHERE head=1",
                      [&](const Statement& s) { heads.push_back(s.Blob(0)); }))
            return false;
        // Each head with every version it replaced, as in a snapshot.
        Statement out(db_, "INSERT INTO sync_outbox(record) VALUES(?)");
        for (const std::string& h : heads) {
            out.BindBlob(1, h);
            if (!out.Done()) return false;
            out.Reset();
        }
        // Sequence 0 and an empty hash make the new device's first segment number 1 with previous
        // hash 0.
        return SetMeta("device", renewed) && SetMeta("sequence", "0") && SetMeta("hash", "");
    });
    if (!ok) return false;
    report.notices.push_back("another copy of this database wrote in the sync folder; this machine goes on as a new device, nothing lost");
    device = renewed;
    return true;
}

bool PersonalStore::SendOutbox(const SyncOptions& options, const std::string& device, SyncReport& report,
                               std::int64_t now) {
    SyncSegment seg;
    std::int64_t upTo = 0;
    if (!ReadRows(db_, "SELECT n, record FROM sync_outbox ORDER BY n", [&](const Statement& s) {
            // A row that does not decode is left out of the segment, but upTo still moves past it,
            // so it is dropped from the outbox with the rest.
            if (auto r = DecodeRecord(s.Blob(1))) seg.records.push_back(std::move(*r));
            upTo = s.Int(0);
        }))
        return false;
    // An empty outbox writes no file.
    if (upTo == 0) return true;
    seg.device = device;
    seg.deviceName = options.deviceName;
    // The segment takes the next sequence and chains to the hash of our previous segment.
    seg.sequence = std::stoull(Meta("sequence").value_or("0")) + 1;
    seg.previousHash = HashOfText(Meta("hash").value_or(""));
    seg.written = now;
    const std::string bytes = EncodeSegment(seg);
    const std::string folder = SyncDevicesFolder(options.folder) + device;
    if (!CreateFolder(folder)) return false;
    if (!ReplaceFileContents(folder + PathSeparator + SegmentFileName(seg.sequence), bytes)) return false;
    if (options.reached) options.reached(SyncPoint::SegmentRenamed);
    // The outbox is cleared and the sequence advanced only after the file is written. A crash in
    // between leaves the rows there, and CheckOwnFolder matches them against the file at the next
    // sync.
    const bool ok = InTransaction(db_, [&] {
        Statement done(db_, "DELETE FROM sync_outbox WHERE n<=?");
        done.Bind(1, upTo);
        return done.Done() && SetMeta("sequence", std::to_string(seg.sequence)) &&
               SetMeta("hash", HashText(SyncHash(std::string_view(bytes).substr(0, bytes.size() - 16))));
    });
    if (ok) report.sentRecords += seg.records.size();
    return ok;
}

// One transaction per segment: either all of its records are applied or none are.
bool PersonalStore::ApplySegment(const SyncSegment& seg, std::uint64_t hash, SyncReport& report, std::int64_t now) {
    std::map<std::string, std::size_t> news;
    SyncClock newest;
    const bool ok = InTransaction(db_, [&] {
        for (const SyncRecord& r : seg.records) {
            const auto clock = SyncClock::Parse(r.clock);
            // Records without a parseable clock or a key are skipped.
            if (!clock || r.key.empty()) continue;  // a record no program writes
            // The newest clock counts every record, even one already known.
            if (*clock > newest) newest = *clock;
            bool isNew = false;
            if (!AddVersion(r, isNew)) return false;
            const SyncKind* kind = FindSyncKind(r.kind);
            // Only a version new here changes what is shown. A kind this program does not know is
            // kept among the versions but not applied.
            if (!isNew || !kind) continue;
            if (!ApplyWinner(*kind, r.key)) return false;
            ++news[std::string(kind->plural)];
        }
        // The clock moves past every clock it reads.
        SyncClock last;
        if (const auto text = Meta("clock"))
            if (const auto c = SyncClock::Parse(*text)) last = *c;
        // The stored clock takes the newest wall time and counter read, so that later local
        // versions sort after them. Example: stored wall 1000, counter 2 and read wall 1000,
        // counter 5 store wall 1000, counter 5; the device part stays ours.
        if (newest.wall > last.wall || (newest.wall == last.wall && newest.counter > last.counter)) {
            last.wall = newest.wall;
            last.counter = newest.counter;
            if (!SetMeta("clock", last.Text())) return false;
        }
        std::string summary;
        for (const auto& [kind, n] : news) summary += (summary.empty() ? "" : ", ") + Plural(n, kind);
        if (seg.kind == SyncSegment::Kind::Snapshot) {
            // A snapshot's positions raise other devices' applied marks and never lower them.
            // Segments the snapshot already covers are then not read again; our own position is
            // skipped.
            Statement raise(db_,
                            "INSERT INTO sync_devices(device, applied, hash) VALUES(?,?,?) ON CONFLICT(device) DO "
                            "UPDATE SET applied=excluded.applied, hash=excluded.hash WHERE excluded.applied>applied");
            for (const SyncPosition& p : seg.positions) {
                if (p.device == Meta("device").value_or("")) continue;
                raise.Bind(1, p.device).Bind(2, static_cast<std::int64_t>(p.sequence)).Bind(3, HashText(p.hash));
                if (!raise.Done()) return false;
                raise.Reset();
            }
        }
        Statement at(db_,
                     "INSERT INTO sync_devices(device, name, applied, hash, last_written, paused_schema, news) "
                     "VALUES(?,?,?,?,?,0,?) ON CONFLICT(device) DO UPDATE SET name=excluded.name, "
                     "applied=max(applied, excluded.applied), hash=excluded.hash, last_written=excluded.last_written,"
                     " paused_schema=0, news=CASE WHEN excluded.news='' THEN news ELSE excluded.news END");
        // The sender's applied mark becomes the larger of the two, so an older snapshot cannot
        // move it back. Its news is kept when this segment brought nothing new, and any schema
        // pause is lifted.
        at.Bind(1, seg.device).Bind(2, seg.deviceName).Bind(3, static_cast<std::int64_t>(seg.sequence));
        at.Bind(4, HashText(hash)).Bind(5, seg.written).Bind(6, summary);
        return at.Done();
    });
    if (!ok) return false;
    for (const auto& [kind, n] : news) report.received[kind] += n;
    // After the commit, a wall time more than ClockTolerance ahead stores a notice. A segment
    // within tolerance clears it. A segment with no parseable clock (newest wall 0) leaves it as
    // it is.
    if (newest.wall > now + ClockTolerance) {
        const std::string who = seg.deviceName.empty() ? seg.device : seg.deviceName;
        report.notices.push_back("the clock of " + who + " or of this machine is " +
                                 std::to_string((newest.wall - now) / 60000) + " minutes off");
        SetMeta("clock_notice", report.notices.back());
    } else if (newest.wall > 0) {
        Statement clear(db_, "DELETE FROM sync_meta WHERE name='clock_notice'");
        clear.Done();
    }
    return true;
}

void PersonalStore::ReceiveAll(const SyncOptions& options, const std::string& device, SyncReport& report,
                               std::int64_t now) {
    // Reads each other device's segments in order. Its applied mark in sync_devices is the last
    // sequence taken from it.
    const std::vector<DeviceFiles> devices = ListSyncDevices(options.folder);
    // The newest snapshot of each device, read when a device's first
    // segments were compacted away before this one read them.
    std::vector<DecodedSegment> snapshots;
    bool snapshotsRead = false;
    for (const DeviceFiles& d : devices) {
        if (d.device == device) continue;
        bool triedSnapshots = false;
        for (;;) {
            std::uint64_t applied = 0;
            {
                // Read again on each pass, because ApplySegment, or a snapshot, has just raised
                // it.
                Statement s(db_, "SELECT applied FROM sync_devices WHERE device=?");
                s.Bind(1, d.device);
                if (s.Step() == SQLITE_ROW) applied = static_cast<std::uint64_t>(s.Int(0));
            }
            const std::uint64_t next = applied + 1;
            const auto it = d.segments.find(next);
            if (it == d.segments.end()) {
                // The next segment is missing. That is the end of what there is unless earlier
                // segments were compacted away (the first one present is past next), or only
                // snapshots remain.
                const bool compacted = !d.segments.empty() && d.segments.begin()->first > next;
                if (!compacted && !(d.segments.empty() && !d.snapshots.empty())) break;
                // Snapshots are tried once per device. Still missing after that, the device waits,
                // with a notice naming the first segment there.
                if (triedSnapshots) {
                    report.notices.push_back("waiting for the files of " + d.device + " before " +
                                             std::to_string(d.segments.empty() ? 0 : d.segments.begin()->first));
                    break;
                }
                triedSnapshots = true;
                if (!snapshotsRead) {
                    snapshotsRead = true;
                    // Once a sync, the newest valid snapshot of each device, written by that
                    // device, is read.
                    for (const DeviceFiles& o : devices)
                        if (!o.snapshots.empty())
                            if (auto s = ReadSegment(o.snapshots.rbegin()->second);
                                s && s->check == SegmentCheck::Valid && s->segment.kind == SyncSegment::Kind::Snapshot &&
                                s->segment.device == o.device)
                                snapshots.push_back(std::move(*s));
                }
                // A snapshot is applied when its position for d reaches both the segment before
                // the first present one and the next one wanted. Example: applied 3 with segments
                // from 8: next is 4 and needed is 7, so a snapshot at 7 or later is applied, d's
                // mark rises to at least 7, and the loop finds 8.
                const std::uint64_t needed = d.segments.empty() ? 0 : d.segments.begin()->first - 1;
                for (const DecodedSegment& s : snapshots) {
                    std::uint64_t covers = s.segment.device == d.device ? s.segment.sequence : 0;
                    for (const SyncPosition& p : s.segment.positions)
                        if (p.device == d.device) covers = std::max(covers, p.sequence);
                    if (covers >= std::max(needed, next) && !ApplySegment(s.segment, s.hash, report, now)) return;
                }
                continue;
            }
            const auto read = ReadSegment(it->second);
            // A file that cannot be read, or is still arriving, is left for the next sync.
            if (!read || read->check == SegmentCheck::NotArrived) break;  // tried again at the next sync
            const std::string who = d.device;
            if (read->check == SegmentCheck::Newer) {
                Statement pause(db_,
                                "INSERT INTO sync_devices(device, paused_schema) VALUES(?,?) ON CONFLICT(device) DO "
                                "UPDATE SET paused_schema=excluded.paused_schema");
                // A segment of a newer schema pauses this device, storing the schema (at least 1)
                // for ReadSyncStatus. Nothing later from it is read, since segments are applied in
                // order.
                pause.Bind(1, d.device).Bind(2, static_cast<std::int64_t>(std::max(read->segment.schema, 1u)));
                pause.Done();
                report.notices.push_back("changes from " + (read->segment.deviceName.empty() ? who : read->segment.deviceName) +
                                         " wait for a newer version of Quillmere");
                break;
            }
            // A file that fails its check, or names another device, sequence or kind, stops this
            // device until a good copy comes.
            if (read->check == SegmentCheck::Damaged || read->segment.device != d.device ||
                read->segment.sequence != next || read->segment.kind != SyncSegment::Kind::Changes) {
                report.notices.push_back("the file " + it->second + " is damaged; waiting for a good copy");
                break;
            }
            // A failure to save stops the whole receive and makes the report fail.
            if (!ApplySegment(read->segment, read->hash, report, now)) {
                report.ok = false;
                report.error = "Could not save what came from the sync folder in " + path_ +
                               ". Everything saved before is kept.";
                return;
            }
            if (options.reached) options.reached(SyncPoint::SegmentApplied);
        }
    }
}

// The state file: how far this device has read the others. Returns the
// mark of what it holds, to keep once the sync ends ("" when unchanged).
std::string PersonalStore::WriteState(const SyncOptions& options, const std::string& device, std::int64_t now) {
    SyncSegment state;
    state.kind = SyncSegment::Kind::State;
    state.device = device;
    state.deviceName = options.deviceName;
    // Our position for each device in sync_devices, its applied sequence and hash, is what the
    // others read in Compact.
    ReadRows(db_, "SELECT device, applied, hash FROM sync_devices ORDER BY device", [&](const Statement& s) {
        state.positions.push_back({s.Text(0), static_cast<std::uint64_t>(s.Int(1)), HashOfText(s.Text(2))});
    });
    // Written only when what it acknowledges changed, or once a day (the
    // others wait only for devices that wrote within a month): a state
    // rewritten at every sync would wake every other device's watcher, and
    // theirs ours, and cost a flush to the disk at every change sent.
    constexpr std::int64_t Day = 24LL * 3600 * 1000;
    // The mark is the hash of the state with the day number in place of the time. The same
    // positions on the same day give the same mark, and the file is written again only when the
    // positions or the day change, or when no state file is there.
    state.written = now / Day;
    const std::string known = HashText(SyncHash(EncodeSegment(state)));
    const DeviceFiles own = ListDeviceFiles(options.folder, device);
    if (!own.state.empty() && Meta("state").value_or("") == known) return {};
    state.written = now;
    state.sequence = std::stoull(Meta("sequence").value_or("0"));
    state.previousHash = HashOfText(Meta("hash").value_or(""));
    const std::string folder = SyncDevicesFolder(options.folder) + device;
    if (CreateFolder(folder) && ReplaceFileContents(folder + PathSeparator + std::string(StateFileName), EncodeSegment(state)))
        return known;
    return {};
}

void PersonalStore::Compact(const SyncOptions& options, const std::string& device, std::int64_t now) {
    const DeviceFiles own = ListDeviceFiles(options.folder, device);
    // Nothing is compacted until our folder holds compactAfter segments.
    if (own.segments.size() < options.compactAfter) return;
    const std::uint64_t last = std::stoull(Meta("sequence").value_or("0"));
    std::uint64_t acked = last;
    for (const DeviceFiles& d : ListSyncDevices(options.folder)) {
        if (d.device == device || d.state.empty()) continue;
        const auto state = ReadSegment(d.state);
        // Only devices whose state file is valid and written within activeWithinMs hold compaction
        // back. Each one counts with its position for us, 0 when it has none.
        if (!state || state->check != SegmentCheck::Valid || state->segment.written < now - options.activeWithinMs)
            continue;
        std::uint64_t at = 0;
        for (const SyncPosition& p : state->segment.positions)
            if (p.device == device) at = p.sequence;
        acked = std::min(acked, at);
    }
    std::vector<std::string> old;
    // Segments that every active device has read go, but never the last one, which CheckOwnFolder
    // compares. Example: last 20 with two devices at 15 and 18 removes 1 to 15.
    for (const auto& [seq, path] : own.segments)
        if (seq <= acked && seq < last) old.push_back(path);
    if (old.empty()) return;
    // A snapshot first, for the devices that come later or come back.
    SyncSegment snap;
    snap.kind = SyncSegment::Kind::Snapshot;
    snap.device = device;
    snap.deviceName = options.deviceName;
    snap.sequence = last;
    snap.previousHash = HashOfText(Meta("hash").value_or(""));
    snap.written = now;
    ReadRows(db_, "SELECT device, applied, hash FROM sync_devices ORDER BY device", [&](const Statement& s) {
        snap.positions.push_back({s.Text(0), static_cast<std::uint64_t>(s.Int(1)), HashOfText(s.Text(2))});
    });
    // The snapshot covers our own sequence too, so a reader can skip every segment up to last.
    snap.positions.push_back({device, last, snap.previousHash});
    std::string kind, key;
    std::vector<std::string> replaced;
    std::size_t firstHead = 0;
    // For each kind and key the heads come first (head DESC). Every version that is not a head,
    // placeholders included, is added once to the first head's bases, so the snapshot carries what
    // each record replaced.
    const bool read = ReadRows(
        db_, "SELECT kind, key, clock, head, record FROM sync_versions ORDER BY kind, key, head DESC",
        [&](const Statement& s) {
            if (s.Text(0) != kind || s.Text(1) != key) {
                kind = s.Text(0);
                key = s.Text(1);
                firstHead = snap.records.size();
            }
            if (s.Int(3)) {
                if (auto r = DecodeRecord(s.Blob(4))) snap.records.push_back(std::move(*r));
            } else if (firstHead < snap.records.size()) {
                // Each head carries the versions its record replaced.
                auto& bases = snap.records[firstHead].bases;
                if (std::find(bases.begin(), bases.end(), s.Text(2)) == bases.end()) bases.push_back(s.Text(2));
            }
        });
    if (!read) return;
    const std::string folder = SyncDevicesFolder(options.folder) + device + PathSeparator;
    // Older snapshots and segments are removed only after the new snapshot is written.
    if (!ReplaceFileContents(folder + SnapshotFileName(last), EncodeSegment(snap))) return;
    for (const auto& [seq, path] : own.snapshots)
        if (seq != last) RemoveFile(path);
    for (const std::string& path : old) RemoveFile(path);
}

SyncReport PersonalStore::Synchronise(const SyncOptions& options) {
    SyncReport report;
    const auto fail = [&](const std::string& message) {
        report.ok = false;
        report.error = message;
        return report;
    };
    // Sync needs a database opened for writing and an existing folder.
    if (!db_ || !writable_) return fail("Could not synchronise " + path_ + ": it cannot be written.");
    std::error_code ec;
    if (options.folder.empty() || !std::filesystem::is_directory(NativePath(options.folder), ec))
        return fail("The sync folder " + options.folder + " cannot be found; nothing was synchronised.");
    // The time of the sync comes from the options, otherwise from UseWallClock, otherwise from the
    // system.
    const std::int64_t now = options.now ? options.now() : wallClock_ ? wallClock_() : SystemMs();
    std::string device = Meta("device").value_or("");
    const bool joined = InTransaction(db_, [&] {
        // An already joined database under the same name only captures records made without a
        // capture. A new one first takes a device id. A name change stores the new name and then
        // captures the same way.
        if (!device.empty() && Meta("name").value_or("") == options.deviceName) return CaptureUnkeyed(device);
        if (device.empty()) {
            device = NewDeviceId();
            if (!SetMeta("device", device)) return false;
        }
        // Records made while this database was not joined, or by an older
        // program, go out as new ones.
        return SetMeta("name", options.deviceName) && CaptureUnkeyed(device);
    });
    if (!joined) return fail("Could not prepare " + path_ + " for synchronising. Everything saved before is kept.");
    // This may renew the device id before anything is received or sent.
    if (!CheckOwnFolder(options, device, report))
        return fail("Could not read this machine's files in the sync folder " + options.folder + ".");
    // Order: receive first, then send, so that our segment's clocks come after what was read; then
    // the state file and compaction.
    ReceiveAll(options, device, report, now);
    if (!report.ok) return report;
    if (!SendOutbox(options, device, report, now))
        return fail("Could not write to the sync folder " + options.folder +
                    "; the changes are kept and go out at the next sync.");
    const std::string state = WriteState(options, device, now);
    Compact(options, device, now);
    // What only says when this sync ran and which state file is there goes
    // in one transaction, not flushed to the disk at once: lost in a power
    // cut, the next sync writes the state file again and says it ran then.
    // The database stays whole either way (write-ahead log).
    Exec("PRAGMA synchronous=NORMAL");
    InTransaction(db_, [&] { return (state.empty() || SetMeta("state", state)) && SetMeta("last_sync", std::to_string(now)); });
    Exec("PRAGMA synchronous=FULL");
    ResetCached();
    // The result is dropped: the call only moves the mark that ChangedElsewhere compares with to
    // the present state.
    ChangedElsewhere();
    return report;
}

// ---- what the reader sees ------------------------------------------------------

// The texts of a kind with conflict versions that lost, each with the
// local id of its record and the machine that wrote it.
std::vector<NoteConflict> PersonalStore::ConflictsOf(const SyncKind& kind) {
    std::vector<NoteConflict> list;
    if (!db_ || kind.conflictField < 0) return list;
    const std::string name(kind.name);
    // The local id comes from the kind's table, joined on its key column, for natural kinds, and
    // from sync_keys for the others.
    const std::string local = kind.keying == SyncKeying::Natural
                                  ? " JOIN " + std::string(kind.table) + " k ON k." + std::string(kind.keyColumn) +
                                        "=v.key"
                                  : " JOIN sync_keys k ON k.kind='" + name + "' AND k.key=v.key";
    const std::string localId = kind.keying == SyncKeying::Natural ? "k.id" : "k.local_id";
    const std::size_t field = static_cast<std::size_t>(kind.conflictField);
    std::string key, winnerText;
    std::int64_t id = 0;
    // The writer's name is the device's stored name for the clock text from its 21st character.
    // Our own device gives our own name, and anything else gives "". Only keys with more than one
    // live head are read, newest clock first.
    const std::string sql =
        "SELECT v.key, v.clock, v.record, " + localId +
        ", coalesce(d.name, CASE WHEN substr(v.clock, 21)="
        "(SELECT value FROM sync_meta WHERE name='device') THEN (SELECT value FROM sync_meta WHERE name='name')"
        " END, '') FROM sync_versions v" +
        local +
        " LEFT JOIN sync_devices d ON d.device=substr(v.clock, 21)"
        " WHERE v.kind='" + name + "' AND v.head=1 AND v.deleted=0 AND v.key IN (SELECT key FROM sync_versions"
        " WHERE kind='" + name + "' AND head=1 AND deleted=0 GROUP BY key HAVING count(*)>1)"
        " ORDER BY v.key, v.clock DESC";
    ReadRows(db_, sql.c_str(), [&](const Statement& s) {
        const auto r = DecodeRecord(s.Blob(2));
        if (!r || r->fields.size() != kind.columns.size() || !std::holds_alternative<std::string>(r->fields[field]))
            return;
        const std::string& text = std::get<std::string>(r->fields[field]);
        // The first row of each key is the version shown. Later rows whose text differs from it
        // are listed, and those with the same text are not.
        if (s.Text(0) != key) {
            key = s.Text(0);
            winnerText = text;
            id = s.Int(3);
            return;
        }
        if (text != winnerText) list.push_back({id, s.Text(1), text, s.Text(4)});
    });
    return list;
}

// Both rely on the "note" and "study_note" kinds being registered.
std::vector<NoteConflict> PersonalStore::NoteConflicts() { return ConflictsOf(*FindSyncKind("note")); }

std::vector<NoteConflict> PersonalStore::StudyNoteConflicts() { return ConflictsOf(*FindSyncKind("study_note")); }

SyncStatus PersonalStore::ReadSyncStatus() {
    SyncStatus status;
    // An unjoined database gives the default status.
    if (!db_ || !SyncJoined()) return status;
    status.joined = true;
    status.lastSync = std::stoll(Meta("last_sync").value_or("0"));
    // This device comes first, with its own sequence and the last sync as its last write.
    SyncDevice self;
    self.id = Meta("device").value_or("");
    self.name = Meta("name").value_or("");
    self.self = true;
    self.sequence = std::stoull(Meta("sequence").value_or("0"));
    self.lastWrote = status.lastSync;
    status.devices.push_back(self);
    ReadRows(db_, "SELECT device, name, applied, last_written, paused_schema, news FROM sync_devices ORDER BY name, device",
             [&](const Statement& s) {
                 SyncDevice d;
                 d.id = s.Text(0);
                 d.name = s.Text(1);
                 d.sequence = static_cast<std::uint64_t>(s.Int(2));
                 d.lastWrote = s.Int(3);
                 d.pausedSchema = static_cast<std::uint32_t>(s.Int(4));
                 d.news = s.Text(5);
                 // A paused device adds the notice that ReceiveAll gave when it met the newer
                 // file.
                 if (d.pausedSchema)
                     status.notices.push_back("changes from " + (d.name.empty() ? d.id : d.name) +
                                              " wait for a newer version of Quillmere");
                 status.devices.push_back(std::move(d));
             });
    // The clock notice stored by ApplySegment stays until a segment within tolerance clears it.
    if (const auto clock = Meta("clock_notice")) status.notices.push_back(*clock);
    status.conflicts = NoteConflicts();
    status.studyConflicts = StudyNoteConflicts();
    return status;
}

}  // namespace quillmere
