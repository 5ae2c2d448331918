// The kinds of records a sync carries, one row each: the table, the
// column that identifies a row, and the columns that travel. Adding a kind
// (reading-plan progress, journal entries) is a row here, a call to
// PersonalStore::Capture in the store's change of that table, and a higher
// SyncRecordSchema (SyncFormat.h) so that older programs wait for an update
// instead of dropping what they do not know.
#pragma once

#include <span>
#include <string_view>

namespace quillmere {

struct SyncKind {
    std::string_view name;       // in the files: "note"
    std::string_view plural;     // in the reader's messages: "notes"
    std::string_view table;      // "notes"
    std::string_view keyColumn;  // "id", or the natural key ("verse")
    // The key column is a row id of this database alone (mapped to a key
    // the same on every device) rather than the record's own identity.
    bool localRowId = true;
    std::span<const std::string_view> columns;  // the fields, in this order
    // A text edited on two machines at once keeps the losing version as a
    // conflict version, and survives a deletion made at the same time;
    // -1: the last writer wins alone.
    int conflictField = -1;
};

std::span<const SyncKind> SyncKinds();
const SyncKind* FindSyncKind(std::string_view name);

}  // namespace quillmere
