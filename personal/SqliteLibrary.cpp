// SQLite, loaded the first time the reader's data is opened: the calls the
// store makes are defined here and go to the system's library, found at
// run time, so a page that never touches the reader's data never loads it
// (a verse page asked from a script starts in about the time any program
// does; the library's mapping and relocations alone cost more than the
// page). Without the library, opening a database fails with a message that
// says so, as any other database that cannot be opened.
#include <sqlite3.h>

#include <string>

#include "platform/SharedLibrary.h"

namespace {

#define QUILLMERE_SQLITE_CALLS(X)                                                                                    \
    X(sqlite3_open_v2)                                                                                               \
    X(sqlite3_close) X(sqlite3_last_insert_rowid) X(sqlite3_extended_errcode) X(sqlite3_exec) X(sqlite3_backup_step) \
    X(sqlite3_backup_init) X(sqlite3_backup_finish) X(sqlite3_step) X(sqlite3_reset) X(sqlite3_prepare_v2)         \
    X(sqlite3_finalize) X(sqlite3_extended_result_codes) X(sqlite3_errmsg) X(sqlite3_db_readonly)                  \
    X(sqlite3_column_text) X(sqlite3_column_int64) X(sqlite3_column_bytes) X(sqlite3_busy_timeout)                 \
    X(sqlite3_bind_text) X(sqlite3_bind_int64) X(sqlite3_bind_blob) X(sqlite3_column_blob) X(sqlite3_changes)

struct SqliteCalls {
#define QUILLMERE_SQLITE_POINTER(name) decltype(&::name) name = nullptr;
    QUILLMERE_SQLITE_CALLS(QUILLMERE_SQLITE_POINTER)
#undef QUILLMERE_SQLITE_POINTER
    std::string unavailable;  // why the library could not be loaded
};

SqliteCalls Load() {
    SqliteCalls calls;
    quillmere::SharedLibrary library("libsqlite3.so.0");
    if (!library.IsLoaded()) {
        calls.unavailable = "SQLite cannot be loaded: " + library.Error();
        return calls;
    }
    bool complete = true;
#define QUILLMERE_SQLITE_LOOKUP(name)                                               \
    calls.name = reinterpret_cast<decltype(calls.name)>(library.Symbol(#name)); \
    complete = complete && calls.name != nullptr;
    QUILLMERE_SQLITE_CALLS(QUILLMERE_SQLITE_LOOKUP)
#undef QUILLMERE_SQLITE_LOOKUP
    if (!complete) {
        SqliteCalls none;
        none.unavailable = "SQLite cannot be used: the system's library lacks calls the program needs.";
        return none;
    }
    library.KeepLoaded();
    return calls;
}

const SqliteCalls& Sqlite() {
    static const SqliteCalls calls = Load();
    return calls;
}

}  // namespace

// Every call but the opening one has a handle that only an opening with the
// library loaded can have made.
extern "C" {

int sqlite3_open_v2(const char* filename, sqlite3** db, int flags, const char* vfs) {
    if (!Sqlite().sqlite3_open_v2) {
        if (db) *db = nullptr;
        return SQLITE_CANTOPEN;
    }
    return Sqlite().sqlite3_open_v2(filename, db, flags, vfs);
}

const char* sqlite3_errmsg(sqlite3* db) {
    if (!Sqlite().sqlite3_errmsg) return Sqlite().unavailable.c_str();
    return Sqlite().sqlite3_errmsg(db);
}

int sqlite3_close(sqlite3* db) { return db ? Sqlite().sqlite3_close(db) : SQLITE_OK; }

int sqlite3_extended_errcode(sqlite3* db) {
    return Sqlite().sqlite3_extended_errcode ? Sqlite().sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
}

sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* db) { return Sqlite().sqlite3_last_insert_rowid(db); }

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* argument,
                 char** error) {
    return Sqlite().sqlite3_exec(db, sql, callback, argument, error);
}

sqlite3_backup* sqlite3_backup_init(sqlite3* to, const char* toName, sqlite3* from, const char* fromName) {
    return Sqlite().sqlite3_backup_init(to, toName, from, fromName);
}
int sqlite3_backup_step(sqlite3_backup* backup, int pages) { return Sqlite().sqlite3_backup_step(backup, pages); }
int sqlite3_backup_finish(sqlite3_backup* backup) { return Sqlite().sqlite3_backup_finish(backup); }

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** statement, const char** tail) {
    return Sqlite().sqlite3_prepare_v2(db, sql, bytes, statement, tail);
}
int sqlite3_step(sqlite3_stmt* statement) { return Sqlite().sqlite3_step(statement); }
int sqlite3_reset(sqlite3_stmt* statement) { return Sqlite().sqlite3_reset(statement); }
int sqlite3_finalize(sqlite3_stmt* statement) {
    return statement ? Sqlite().sqlite3_finalize(statement) : SQLITE_OK;
}

int sqlite3_extended_result_codes(sqlite3* db, int on) { return Sqlite().sqlite3_extended_result_codes(db, on); }
int sqlite3_db_readonly(sqlite3* db, const char* name) { return Sqlite().sqlite3_db_readonly(db, name); }
int sqlite3_busy_timeout(sqlite3* db, int milliseconds) { return Sqlite().sqlite3_busy_timeout(db, milliseconds); }

const unsigned char* sqlite3_column_text(sqlite3_stmt* statement, int column) {
    return Sqlite().sqlite3_column_text(statement, column);
}
sqlite3_int64 sqlite3_column_int64(sqlite3_stmt* statement, int column) {
    return Sqlite().sqlite3_column_int64(statement, column);
}
int sqlite3_column_bytes(sqlite3_stmt* statement, int column) {
    return Sqlite().sqlite3_column_bytes(statement, column);
}

int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes, void (*destructor)(void*)) {
    return Sqlite().sqlite3_bind_text(statement, index, text, bytes, destructor);
}
int sqlite3_bind_int64(sqlite3_stmt* statement, int index, sqlite3_int64 value) {
    return Sqlite().sqlite3_bind_int64(statement, index, value);
}

int sqlite3_bind_blob(sqlite3_stmt* statement, int index, const void* data, int bytes, void (*destructor)(void*)) {
    return Sqlite().sqlite3_bind_blob(statement, index, data, bytes, destructor);
}
const void* sqlite3_column_blob(sqlite3_stmt* statement, int column) {
    return Sqlite().sqlite3_column_blob(statement, column);
}
int sqlite3_changes(sqlite3* db) { return Sqlite().sqlite3_changes(db); }

}  // extern "C"
