// Whether anything in a folder, or in the folders below it, has changed
// since the last look: on Windows the system's change notice for the
// folder, looked at from a timer of the window. It keeps no buffer the
// system writes into, so that it can be given up at any moment (the
// toolkit's watcher on Windows reads the changes into buffers of its own,
// and giving up a watch while a read is under way can make the system
// write into memory already freed). Linux keeps the toolkit's watcher,
// which reads its changes on the window's own thread.
#pragma once

#include <string>

namespace quillmere {

class FolderChanges {
public:
    FolderChanges() = default;
    ~FolderChanges();
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Starts looking at the folder (a UTF-8 name) and what is below it,
    // instead of any folder before; false when the system cannot (no such
    // folder, or no notices on this system).
    bool Watch(const std::string& folder);
    void Stop();
    // True, once, when files were made, changed, renamed or removed since
    // the last call (or since Watch).
    bool Changed();

private:
    void* notice_ = nullptr;
};

}  // namespace quillmere
