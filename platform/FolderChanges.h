// Whether anything in a folder, or in the folders in it, has changed since
// the last look: on Windows the system's change notices for the folder and
// for each folder in it (a device's folder in the sync folder), looked at
// from a timer of the window. They keep no buffer the system writes into,
// so that they can be given up at any moment (the toolkit's watcher on
// Windows reads the changes into buffers of its own, and giving up a watch
// while a read is under way can make the system write into memory already
// freed). Each folder has a notice of its own: a notice for a whole tree
// does not reach the files of the folders below under Wine. Linux keeps
// the toolkit's watcher, which reads its changes on the window's own thread.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

class FolderChanges {
public:
    FolderChanges() = default;
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Starts looking at the folder (a UTF-8 name) and the folders in it,
    // instead of any folder before; false when the system cannot (no such
    // folder, or no notices on this system).
    bool Watch(const std::string& folder);
    void Stop();
    // True, once, when files were made, changed, renamed or removed in the
    // folder or in a folder in it since the last call (or since Watch).
    bool Changed();

private:
    void WatchFoldersIn();
    void StopFoldersIn();

    std::string folder_;
    void* notice_ = nullptr;              // the folder: files and folders made or removed
    std::vector<void*> foldersIn_;        // each folder in it: its files
};

}  // namespace quillmere
