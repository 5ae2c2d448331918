#include "app/SyncPart.h"

#include <wx/filename.h>
#include <wx/fswatcher.h>

#include "personal/SyncFolder.h"
#include "platform/MachineName.h"
#include "session/PersonalSession.h"

namespace quillmere {

namespace {

constexpr int TickMilliseconds = 3000;
constexpr int SettleMilliseconds = 700;
#ifdef _WIN32
constexpr int LookMilliseconds = 1000;
#endif
// Without a watcher's news the folder is still read now and then.
constexpr int ReadEveryTicks = 20;
// Files made, changed, renamed or removed. Not the reads: a sync reads the
// folder, and the watcher reports reads whatever it was asked for.
constexpr int ChangeEvents = wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY;

}  // namespace

SyncPart::SyncPart(PersonalSession& session, std::function<std::string()> folder, std::function<void()> showAgain)
    : session_(session),
      folder_(std::move(folder)),
      showAgain_(std::move(showAgain)),
      tick_(this),
      settle_(this),
      start_(this),
      look_(this) {
    Bind(wxEVT_TIMER, &SyncPart::OnTick, this, tick_.GetId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SyncNow(); }, settle_.GetId());
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FollowSettings(); }, start_.GetId());
    Bind(wxEVT_FSWATCHER, &SyncPart::OnFolderEvent, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (changes_.Changed()) settle_.StartOnce(SettleMilliseconds);
    }, look_.GetId());
}

SyncPart::~SyncPart() {
    tick_.Stop();
    settle_.Stop();
    start_.Stop();
    look_.Stop();
}

void SyncPart::FollowSettingsSoon() { start_.StartOnce(1); }

void SyncPart::FollowSettings() {
    const std::string folder = folder_();
    if (folder != watched_) {
        watcher_.reset();
        changes_.Stop();
        look_.Stop();
        watched_ = folder;
        if (!folder.empty()) {
            const std::string devices = SyncDevicesFolder(folder);
            wxFileName::Mkdir(wxString::FromUTF8(devices), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
#ifdef _WIN32
            // The toolkit's watcher on Windows may have the system write
            // into its freed buffers when a watch is given up (a new folder
            // chosen, the window closed): the system's change notice
            // instead, which has no buffers.
            if (changes_.Watch(devices)) look_.Start(LookMilliseconds);
#else
            // The watcher needs the running event loop: made here, never in
            // a constructor that runs before it.
            watcher_ = std::make_unique<wxFileSystemWatcher>();
            watcher_->SetOwner(this);
            // Files made, changed, renamed or removed: not the reads (a sync
            // reads the folder, and its reads would wake it again).
            watcher_->AddTree(wxFileName::DirName(wxString::FromUTF8(devices)),
                              wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY);
#endif
        }
    }
    if (folder.empty()) {
        tick_.Stop();
        return;
    }
    if (!tick_.IsRunning()) tick_.Start(TickMilliseconds);
    SyncNow();
}

bool SyncPart::SyncNow() {
    const std::string folder = folder_();
    if (folder.empty() || session_.Store().Path().empty()) return false;
    // A database of a newer program is shown, never written.
    if (session_.Store().Fault() == StoreFault::Newer) return false;
    if (!session_.Store().Writable() && !session_.Open(session_.Store().Path(), PersonalStore::Mode::Write))
        return false;
    SyncOptions options;
    options.folder = folder;
    options.deviceName = MachineName();
    const SyncReport report = session_.Synchronise(options);
    ++syncs_;
    if (report.ok && !report.received.empty()) {
        ++arrivals_;
        showAgain_();
        return true;
    }
    return false;
}

void SyncPart::AtClose() {
    tick_.Stop();
    settle_.Stop();
    look_.Stop();
    watcher_.reset();
    changes_.Stop();
    SyncNow();
}

void SyncPart::OnTick(wxTimerEvent&) {
    if (session_.Store().SyncPending() || ++ticks_ % ReadEveryTicks == 0) SyncNow();
}

void SyncPart::OnFolderEvent(wxFileSystemWatcherEvent& event) {
    // Our own writes wake the watcher too; a moment's wait gathers a
    // synchroniser's burst of files into one sync.
    if (!(event.GetChangeType() & ChangeEvents)) return;
    settle_.StartOnce(SettleMilliseconds);
}

}  // namespace quillmere
