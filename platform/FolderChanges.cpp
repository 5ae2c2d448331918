#include "platform/FolderChanges.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/FileNames.h"
#endif

namespace quillmere {

#ifdef _WIN32

FolderChanges::~FolderChanges() { Stop(); }

bool FolderChanges::Watch(const std::string& folder) {
    Stop();
    const std::wstring name = NativePath(folder).wstring();
    if (name.empty()) return false;
    const HANDLE notice = ::FindFirstChangeNotificationW(
        name.c_str(), TRUE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (notice == INVALID_HANDLE_VALUE) return false;
    notice_ = notice;
    return true;
}

void FolderChanges::Stop() {
    if (notice_) ::FindCloseChangeNotification(static_cast<HANDLE>(notice_));
    notice_ = nullptr;
}

bool FolderChanges::Changed() {
    if (!notice_) return false;
    if (::WaitForSingleObject(static_cast<HANDLE>(notice_), 0) != WAIT_OBJECT_0) return false;
    // Asks for the next notice; a burst of changes gives one.
    if (!::FindNextChangeNotification(static_cast<HANDLE>(notice_))) Stop();
    return true;
}

#else

// Linux has the toolkit's watcher: nothing is ever watched here.
FolderChanges::~FolderChanges() = default;
bool FolderChanges::Watch(const std::string&) { return false; }
void FolderChanges::Stop() { notice_ = nullptr; }
bool FolderChanges::Changed() { return notice_ != nullptr; }

#endif

}  // namespace quillmere
