// Synchronising a reader's data through a folder another program keeps the
// same on several machines: what a sync is asked to do, what it did, and
// what the reader is shown about it. The work itself is
// PersonalStore::Synchronise (PersonalSync.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quillmere {

// Where a sync may be stopped by a test (a process killed there).
enum class SyncPoint {
    SegmentRenamed,  // our segment is in the folder; the outbox not yet marked
    SegmentApplied,  // an incoming segment committed; nothing sent yet
};

struct SyncOptions {
    std::string folder;      // the sync folder (UTF-8)
    std::string deviceName;  // how the other machines name this one
    // Milliseconds since 1970; the system's clock unless set.
    std::function<std::int64_t()> now;
    std::function<void(SyncPoint)> reached;
    // Own segments are compacted once there are this many.
    std::size_t compactAfter = 32;
    // A device that wrote no state for this long is not waited for.
    std::int64_t activeWithinMs = 30LL * 24 * 3600 * 1000;
};

struct SyncReport {
    bool ok = true;
    std::string error;
    std::size_t sentRecords = 0;
    std::map<std::string, std::size_t> received;  // plural kind -> records that changed something
    std::vector<std::string> notices;              // waiting, paused, clocks, another writer
    // "in: 3 notes, 1 highlight; out: 2 changes" or "nothing new".
    std::string Summary() const;
};

struct SyncDevice {
    std::string id;
    std::string name;
    bool self = false;
    std::uint64_t sequence = 0;   // read up to (ours: written up to)
    std::int64_t lastWrote = 0;   // ms since 1970, 0 when unknown
    std::uint32_t pausedSchema = 0;  // a newer record schema waits
    std::string news;             // what came from it last ("3 notes")
};

struct NoteConflict {
    std::int64_t noteId = 0;  // the note (or study note) it belongs to, by this database's id
    std::string version;      // its clock: names it for take and drop
    std::string text;
    std::string device;       // the name of the machine that wrote it
};

struct SyncStatus {
    bool joined = false;
    std::int64_t lastSync = 0;  // ms since 1970
    std::vector<SyncDevice> devices;
    std::vector<std::string> notices;
    std::vector<NoteConflict> conflicts;       // of notes on verses
    std::vector<NoteConflict> studyConflicts;  // of study notes in the journal
};

// "synchronised 2 minutes ago; from laptop: 3 notes"; "" when never.
std::string SyncStatusLine(const SyncStatus& status, std::int64_t nowMs);

}  // namespace quillmere
