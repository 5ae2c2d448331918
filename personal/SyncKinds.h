// The kinds of records a sync carries, one row each: the table, how a row
// is named the same on every device, and the columns that travel. Adding a
// kind is a row here, a call to PersonalStore::Capture (or CaptureKey) in
// the store's change of that table, and a higher SyncRecordSchema
// (SyncFormat.h) so that older programs wait for an update instead of
// dropping what they do not know.
#pragma once

#include <span>
#include <string_view>

namespace quillmere {

enum class SyncKeying {
    // A row id of this database alone, mapped through sync_keys to a random
    // key the same on every device (bookmarks, notes).
    LocalRowId,
    // The row's own integer key, the same everywhere (a highlight's verse).
    RowNumber,
    // A text the record carries itself (a study note's uid, a plan's name),
    // or several joined by '/' (a plan's name, a day, a part): the row is
    // read and written through the kind's own statements below.
    Natural,
};

struct SyncKind {
    std::string_view name;       // in the files: "note"
    std::string_view plural;     // in the reader's messages: "notes"
    std::string_view table;      // "notes"
    std::string_view keyColumn;  // "id", or the natural key ("verse")
    SyncKeying keying = SyncKeying::LocalRowId;
    std::span<const std::string_view> columns;  // the fields, in this order
    // A text edited on two machines at once keeps the losing version as a
    // conflict version, and survives a deletion made at the same time;
    // -1: the last writer wins alone.
    int conflictField = -1;

    // Natural keys only. The key's parts are bound as ?1.. (the parts
    // after the first as numbers), the fields after them.
    int keyParts = 1;
    std::string_view keysSql = {};    // every key there, as one column
    std::string_view readSql = {};    // the columns of the row with the key
    std::string_view writeSql = {};   // the row with the key made or replaced
    std::string_view deleteSql = {};  // the row with the key gone
    // A kind whose keys begin with this kind's key and '/': its rows wait
    // for a row of this kind to be there (a plan's readings for the plan).
    std::string_view dependent = {};
};

std::span<const SyncKind> SyncKinds();
const SyncKind* FindSyncKind(std::string_view name);

}  // namespace quillmere
