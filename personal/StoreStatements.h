// The pieces of the store's SQL shared by its source files: a prepared
// statement, a loop over rows, the time of a change. Only for personal/.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "personal/Passages.h"
#include "personal/SqlStatement.h"
#include "personal/Records.h"

namespace quillmere::store {

inline std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The prepared statement of this folder (SqlStatement.h).
using Statement = quillmere::Statement;

// Rows read through it (SqlStatement.h).
using quillmere::ReadRows;

inline std::optional<Passage> StoredPassage(std::int64_t firstKey, std::int64_t lastKey) {
    const auto first = VerseOfKey(firstKey);
    const auto last = VerseOfKey(lastKey);
    if (!first || !last || *last < *first) return std::nullopt;
    return Passage{*first, *last};
}

// A new lasting name for a record: 32 random hexadecimal digits.
std::string NewUid();

// Replaces the passages a study note's text cites ("" leaves none).
bool WriteCitations(sqlite3* db, std::int64_t id, std::string_view text);

// Inserts a study note with the passages its text cites; its id in *id.
bool InsertStudyNote(sqlite3* db, const StudyNote& note, std::int64_t* id);

}  // namespace quillmere::store
