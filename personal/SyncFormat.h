// What travels through a sync folder, as plain data and bytes: the hybrid
// logical clock that orders changes, the records (one version of one
// bookmark, note, highlight, ...), and the segment files that carry them.
//
// A segment is immutable once written: a header (magic bytes, format
// version, record schema, device id and name, sequence number, the previous
// segment's hash, when and what kind), the records, then a trailer (its own
// magic and a hash of all bytes before it). A file without a valid trailer
// has not arrived yet: it is read again later, never removed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere {

// The version of the file layout below, and of the record kinds and their
// fields: a program meeting a higher record schema waits for an update
// rather than misread what it does not know.
inline constexpr std::uint32_t SyncFormatVersion = 1;
// 1: bookmarks, notes, highlights; 2: study notes, plans started and the
// passages read in them.
inline constexpr std::uint32_t SyncRecordSchema = 2;

// A hybrid logical clock: wall time in milliseconds, a counter for changes
// within one millisecond or while the wall clock stands behind, and the
// device that made it. Its text form sorts as the clock does.
struct SyncClock {
    std::int64_t wall = 0;
    std::uint32_t counter = 0;
    std::string device;

    std::string Text() const;
    static std::optional<SyncClock> Parse(std::string_view text);
    friend auto operator<=>(const SyncClock&, const SyncClock&) = default;
    friend bool operator==(const SyncClock&, const SyncClock&) = default;
};

// The next clock of device after last, at the wall time now: past both.
SyncClock NextClock(const SyncClock& last, std::int64_t now, const std::string& device);

// A field of a record: a number or a text.
using SyncValue = std::variant<std::int64_t, std::string>;

// One version of one record.
struct SyncRecord {
    std::string kind;   // "bookmark", "note", "highlight", "study_note", "plan", "plan_reading"
    std::string key;    // the record's id, the same on every device
    std::string clock;  // SyncClock::Text of this version
    bool deleted = false;
    std::vector<std::string> bases;  // the versions this one replaces
    std::vector<SyncValue> fields;   // the kind's fields in its order; none when deleted
    friend bool operator==(const SyncRecord&, const SyncRecord&) = default;
};

// How far a device has read another's segments.
struct SyncPosition {
    std::string device;
    std::uint64_t sequence = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const SyncPosition&, const SyncPosition&) = default;
};

struct SyncSegment {
    // Changes: the records since the last segment. Snapshot: every record
    // its device knows, with how far it had read each device. State: no
    // records, only how far its device has read the others (its
    // acknowledgements), rewritten at every sync.
    enum class Kind : std::uint8_t { Changes = 0, Snapshot = 1, State = 2 };
    std::uint32_t format = SyncFormatVersion;
    std::uint32_t schema = SyncRecordSchema;
    std::string device;
    std::string deviceName;
    std::uint64_t sequence = 0;
    std::uint64_t previousHash = 0;
    std::int64_t written = 0;  // milliseconds since 1970
    Kind kind = Kind::Changes;
    // A snapshot's reading positions; a state file's acknowledgements.
    std::vector<SyncPosition> positions;
    std::vector<SyncRecord> records;
};

std::string EncodeSegment(const SyncSegment& segment);

// One record alone, as the database keeps it between syncs.
std::string EncodeRecord(const SyncRecord& record);
std::optional<SyncRecord> DecodeRecord(std::string_view bytes);

enum class SegmentCheck {
    Valid,
    NotArrived,  // no valid trailer yet: a file still being copied
    Newer,       // a format or record schema this program does not know
    Damaged,     // a valid trailer over bytes that do not read as a segment
};

struct DecodedSegment {
    SegmentCheck check = SegmentCheck::NotArrived;
    SyncSegment segment;  // complete only when Valid; the header when Newer
    std::uint64_t hash = 0;  // the trailer's hash of the whole file
};

DecodedSegment DecodeSegment(std::string_view bytes);

// The hash of a byte string the trailers and the chain of segments use
// (64-bit FNV-1a).
std::uint64_t SyncHash(std::string_view bytes);

}  // namespace quillmere
