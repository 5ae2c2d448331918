// The window's synchronising of the reader's data through the sync folder
// chosen in the settings: once at start, a few seconds after a change (the
// outbox looked at every few seconds, whatever made the change), when a
// file in the folder changes (the toolkit's file-system watcher on Linux,
// the system's change notice on Windows, looked at every second), when the
// folder is chosen anew, and at close. What came in shows at once on the
// page shown.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include "platform/FolderChanges.h"

namespace quillmere {

class PersonalSession;

class SyncPart : public wxEvtHandler {
public:
    // folder: the settings' sync folder, read each time; showAgain: the
    // page shown again at its scroll position.
    SyncPart(PersonalSession& session, std::function<std::string()> folder, std::function<void()> showAgain);
    ~SyncPart() override;

    // At start and after the settings: watches the folder chosen and syncs.
    void FollowSettings();
    // The same as soon as the window's event loop runs (at start: the
    // watcher needs the loop). A timer, not a call queued for idle time: with
    // two web views in one process the toolkit's idle time may not come.
    void FollowSettingsSoon();
    // Synchronises now, if a folder is chosen; true when something came in.
    bool SyncNow();
    void AtClose();

    // For the tests: syncs done and what came in so far.
    int Syncs() const { return syncs_; }
    int Arrivals() const { return arrivals_; }

private:
    void OnTick(wxTimerEvent&);
    void OnFolderEvent(wxFileSystemWatcherEvent& event);

    PersonalSession& session_;
    std::function<std::string()> folder_;
    std::function<void()> showAgain_;
    std::string watched_;
    std::unique_ptr<wxFileSystemWatcher> watcher_;  // Linux
    FolderChanges changes_;                         // Windows
    wxTimer tick_;        // every few seconds: a change waiting to go out
    wxTimer settle_;      // a moment after the folder changed
    wxTimer start_;       // the first sync, once the loop runs
    wxTimer look_;        // Windows: every second, a look at the changes
    int ticks_ = 0;
    int syncs_ = 0;
    int arrivals_ = 0;
};

}  // namespace quillmere
