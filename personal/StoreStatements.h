// The pieces of the store's SQL shared by its source files: a prepared
// statement, a loop over rows, the time of a change. Only for personal/.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "personal/Passages.h"
#include "personal/Records.h"

namespace quillmere::store {

inline std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return s_ != nullptr; }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    void Reset() { sqlite3_reset(s_); }
    std::int64_t Int(int i) const { return sqlite3_column_int64(s_, i); }
    std::string Text(int i) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

// Runs a query and hands each row to row; false when it failed.
template <typename Row>
bool ReadRows(sqlite3* db, const char* sql, Row row) {
    Statement s(db, sql);
    int code;
    while ((code = s.Step()) == SQLITE_ROW) row(s);
    return code == SQLITE_DONE;
}

inline std::optional<Passage> StoredPassage(std::int64_t firstKey, std::int64_t lastKey) {
    const auto first = VerseOfKey(firstKey);
    const auto last = VerseOfKey(lastKey);
    if (!first || !last || *last < *first) return std::nullopt;
    return Passage{*first, *last};
}

// A new lasting name for a record: 32 random hexadecimal digits.
std::string NewUid();

// Inserts a study note with the passages its text cites; its id in *id.
bool InsertStudyNote(sqlite3* db, const StudyNote& note, std::int64_t* id);

}  // namespace quillmere::store
