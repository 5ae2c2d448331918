#include "personal/SyncKinds.h"

#include <array>

namespace quillmere {

namespace {

constexpr std::array<std::string_view, 5> BookmarkColumns{"first_verse", "last_verse", "label", "folder", "created"};
constexpr std::array<std::string_view, 5> NoteColumns{"first_verse", "last_verse", "body", "created", "modified"};
constexpr std::array<std::string_view, 1> HighlightColumns{"colour"};
constexpr std::array<std::string_view, 4> StudyNoteColumns{"title", "body", "created", "modified"};
constexpr std::array<std::string_view, 4> PlanColumns{"title", "source", "start_date", "chosen"};
constexpr std::array<std::string_view, 1> PlanReadingColumns{"done_on"};

// A study note is named by its uid, as in exports. Its citations follow
// its text (PersonalSync.cpp).
constexpr SyncKind StudyNoteKind{
    "study_note", "study notes", "journal", "uid", SyncKeying::Natural, StudyNoteColumns, 1, 1,
    "SELECT uid FROM journal",
    "SELECT title, body, created, modified FROM journal WHERE uid=?1",
    "INSERT INTO journal(uid, title, body, created, modified) VALUES(?1,?2,?3,?4,?5) ON CONFLICT(uid) DO UPDATE"
    " SET title=excluded.title, body=excluded.body, created=excluded.created, modified=excluded.modified",
    "DELETE FROM journal WHERE uid=?1",
};

// A plan started is named by its plan's name: the same plan started on two
// machines is one record, the later start winning. Its own uid and the
// time of its last reading stay with each database.
constexpr SyncKind PlanKind{
    "plan", "plans", "plans", "name", SyncKeying::Natural, PlanColumns, -1, 1,
    "SELECT name FROM plans",
    "SELECT title, source, start_date, chosen FROM plans WHERE name=?1",
    "INSERT INTO plans(uid, name, title, source, start_date, chosen, modified)"
    " VALUES(lower(hex(randomblob(16))),?1,?2,?3,?4,?5,CAST(strftime('%s','now') AS INTEGER)) ON CONFLICT(name)"
    " DO UPDATE SET title=excluded.title, source=excluded.source, start_date=excluded.start_date,"
    " chosen=excluded.chosen",
    "",  // plans are never removed: a removal from a later program is kept as a version only
    "plan_reading",
};

// One passage of one day read: "<plan name>/<day>/<part>", unchecked as a
// deletion. Each is a record of its own so that days checked off on two
// machines both stay.
constexpr SyncKind PlanReadingKind{
    "plan_reading", "readings", "plan_readings", "", SyncKeying::Natural, PlanReadingColumns, -1, 3,
    "SELECT p.name || '/' || r.day || '/' || r.part FROM plan_readings r JOIN plans p ON p.id=r.plan_id",
    "SELECT r.done_on FROM plan_readings r JOIN plans p ON p.id=r.plan_id WHERE p.name=?1 AND r.day=?2 AND"
    " r.part=?3",
    "INSERT INTO plan_readings(plan_id, day, part, done_on, modified) SELECT id, ?2, ?3, ?4,"
    " CAST(strftime('%s','now') AS INTEGER) FROM plans WHERE name=?1 ON CONFLICT(plan_id, day, part) DO UPDATE"
    " SET done_on=excluded.done_on",
    "DELETE FROM plan_readings WHERE plan_id=(SELECT id FROM plans WHERE name=?1) AND day=?2 AND part=?3",
};

constexpr std::array<SyncKind, 6> Kinds{{
    {"bookmark", "bookmarks", "bookmarks", "id", SyncKeying::LocalRowId, BookmarkColumns, -1},
    {"note", "notes", "notes", "id", SyncKeying::LocalRowId, NoteColumns, 2},
    {"highlight", "highlights", "highlights", "verse", SyncKeying::RowNumber, HighlightColumns, -1},
    StudyNoteKind,
    PlanKind,
    PlanReadingKind,
}};

}  // namespace

std::span<const SyncKind> SyncKinds() { return Kinds; }

const SyncKind* FindSyncKind(std::string_view name) {
    for (const SyncKind& kind : Kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace quillmere
