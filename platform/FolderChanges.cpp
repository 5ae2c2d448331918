/*
 * Polls Windows change notices without blocking: one for the watched folder, catching names, sizes
 * and write times of what it holds, and one for each folder directly inside it. Watch opens them;
 * Changed tests and re-arms each, and rebuilds the inner set when the top folder fires; Stop and
 * the destructor close them all. On other systems nothing is watched and Changed is always false.
 */
#include "platform/FolderChanges.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#endif

namespace quillmere {

#ifdef _WIN32

namespace {

constexpr DWORD FileChanges =
    FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

void* NoticeFor(const std::filesystem::path& folder) {
    const HANDLE notice = ::FindFirstChangeNotificationW(folder.c_str(), FALSE, FileChanges);
    return notice == INVALID_HANDLE_VALUE ? nullptr : notice;
}

// True when the notice has fired; it is asked for again.
bool Fired(void*& notice) {
    // A zero wait only tests the handle, so Changed never blocks the window's timer.
    if (!notice || ::WaitForSingleObject(static_cast<HANDLE>(notice), 0) != WAIT_OBJECT_0) return false;
    // A folder since removed gives no further notices.
    if (!::FindNextChangeNotification(static_cast<HANDLE>(notice))) {
        ::FindCloseChangeNotification(static_cast<HANDLE>(notice));
        // Null marks the notice dead; later calls return false for it and Stop skips it.
        notice = nullptr;
    }
    return true;
}

}  // namespace

FolderChanges::~FolderChanges() { Stop(); }

bool FolderChanges::Watch(const std::string& folder) {
    Stop();
    const std::filesystem::path native = NativePath(folder);
    if (native.empty()) return false;
    notice_ = NoticeFor(native);
    if (!notice_) return false;
    // folder_ is set only once the top notice exists, so a failed Watch leaves nothing watched.
    folder_ = folder;
    WatchFoldersIn();
    return true;
}

void FolderChanges::WatchFoldersIn() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder_), ec)) {
        std::error_code kindError;
        if (!entry.is_directory(kindError)) continue;
        if (void* notice = NoticeFor(entry.path())) foldersIn_.push_back(notice);
    }
}

void FolderChanges::StopFoldersIn() {
    for (void* notice : foldersIn_) {
        if (notice) ::FindCloseChangeNotification(static_cast<HANDLE>(notice));
    }
    foldersIn_.clear();
}

void FolderChanges::Stop() {
    StopFoldersIn();
    if (notice_) ::FindCloseChangeNotification(static_cast<HANDLE>(notice_));
    notice_ = nullptr;
    folder_.clear();
}

bool FolderChanges::Changed() {
    bool changed = false;
    if (Fired(notice_)) {
        // A folder made or removed in it (a new device): the folders in it
        // are looked at afresh.
        changed = true;
        StopFoldersIn();
        if (notice_) WatchFoldersIn();
    }
    // Fired comes first so every notice is re-armed even after an earlier one fired; changed ||
    // Fired would skip the rest.
    for (void*& notice : foldersIn_) changed = Fired(notice) || changed;
    return changed;
}

#else

// Linux has the toolkit's watcher: nothing is ever watched here.
FolderChanges::~FolderChanges() = default;
bool FolderChanges::Watch(const std::string&) { return false; }
void FolderChanges::Stop() { notice_ = nullptr; }
bool FolderChanges::Changed() { return notice_ != nullptr; }
void FolderChanges::WatchFoldersIn() {}
void FolderChanges::StopFoldersIn() {}

#endif

}  // namespace quillmere
