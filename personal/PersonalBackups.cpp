// The files beside the database: its backups (SQLite's online backup API,
// the last few kept), a damaged file moved aside untouched, a backup
// restored, and the message that names them.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "personal/PersonalStore.h"
#include "platform/FileNames.h"
#include "settings/Paths.h"

namespace quillmere {

namespace {

// Seconds in a day: the newest backup must be at least this old before another is written.
constexpr std::int64_t Day = 24 * 60 * 60;

// Now in UTC as "YYYYMMDD-HHMMSS", so names sort by time when compared as text.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    const std::tm parts = UtcTime(now);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string BackupPrefix(const std::string& path) { return FileNamePart(path) + ".backup-"; }

}  // namespace

bool PersonalStore::BackUp() {
    if (!db_) return false;
    // The copy is written under a ".part" name and renamed only when complete. BackupFiles needs
    // exactly the 15-character stamp after the prefix, so it never lists a partial copy.
    const std::string target = path_ + ".backup-" + TimeStamp();
    const std::string partial = target + ".part";
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        ok = backup != nullptr;
        if (backup) {
            // -1 copies every page in one step. finish runs even after a failed step so the backup
            // is freed, and its own failure also fails the whole.
            ok = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        }
        // The copy as one plain file, without a log beside it.
        ok = ok && sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(copy);
    if (!ok || !RenameFile(partial, target)) {
        RemoveFile(partial);
        return Fail(StoreFault::Failed, "Could not write a backup of " + path_ + " beside it.");
    }
    const std::vector<std::string> backups = BackupFiles(path_);
    // BackupFiles lists newest first, so the files from index KeptBackups on are the oldest and
    // are deleted.
    for (std::size_t i = KeptBackups; i < backups.size(); ++i) RemoveFile(backups[i]);
    return true;
}

bool PersonalStore::BackUpIfDue() {
    // Having nothing to do counts as success; a backup is made only after a change on a writable
    // store.
    if (!db_ || !changed_ || !writable_) return true;
    const std::vector<std::string> backups = BackupFiles(path_);
    if (!backups.empty()) {
        const std::optional<std::int64_t> written = LastWriteTime(backups.front());
        // If the newest backup is less than a day old, none is due.
        if (written && static_cast<std::int64_t>(std::time(nullptr)) - *written < Day) return true;
    }
    if (!BackUp()) return false;
    // changed_ stays set when the backup fails, so the next call tries again.
    changed_ = false;
    return true;
}

std::string PersonalDatabasePath(const std::string& settingsFile) {
    return DirectoryPart(settingsFile) + std::string(PersonalDatabaseName);
}

std::vector<std::string> BackupFiles(const std::string& path) {
    std::vector<std::string> found;
    const std::string folder = DirectoryPart(path);
    const std::string prefix = BackupPrefix(path);
    for (const std::string& entry : FolderEntryNames(folder)) {
        const std::string_view name = entry;
        if (!name.starts_with(prefix)) continue;
        const std::string_view stamp = name.substr(prefix.size());
        // "YYYYMMDD-HHMMSS"
        if (stamp.size() != 15 || stamp[8] != '-' || !IsDigits(stamp.substr(0, 8)) || !IsDigits(stamp.substr(9)))
            continue;
        found.push_back(folder + std::string(name));
    }
    // All names share the folder and prefix, so a reverse sort orders them by stamp, newest first.
    std::sort(found.rbegin(), found.rend());
    return found;
}

std::string KeepDamagedAside(const std::string& path) {
    const std::string aside = path + ".damaged-" + TimeStamp();
    if (!RenameFile(path, aside)) return {};
    // The write-ahead log and shared-memory files move with the database so that committed pages
    // still in the log stay beside it; a failure to move them is not reported.
    for (const char* log : {"-wal", "-shm"}) {
        const std::string from = path + log;
        if (FileExists(from)) RenameFile(from, aside + log);
    }
    return aside;
}

bool RestoreBackup(const std::string& backup, const std::string& path) {
    // Never writes over an existing database file.
    if (FileExists(path)) return false;
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    bool ok = sqlite3_open_v2(backup.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
              sqlite3_open_v2(path.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
        ok = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        if (copy) ok = sqlite3_backup_finish(copy) == SQLITE_OK && ok;
    }
    sqlite3_close(from);
    sqlite3_close(to);
    // A half-restored file is removed, so the path stays absent after a failure.
    if (!ok) RemoveFile(path);
    return ok;
}

std::string DamagedMessage(const std::string& path, const std::string& keptAt,
                           const std::vector<std::string>& backups) {
    std::string message = "The database of your bookmarks, notes and highlights " + path + " is damaged";
    // An empty keptAt, or one equal to path, means the file was not moved.
    message += keptAt.empty() || keptAt == path ? "; it was left untouched." : "; it was kept aside untouched as " + keptAt + ".";
    if (backups.empty())
        message += " There is no backup of it.";
    else
        message += " The newest backup is " + backups.front() + ".";
    return message;
}

}  // namespace quillmere
