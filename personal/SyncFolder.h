// The files of a sync folder: <folder>/Quillmere/v1/devices/<device id>/,
// one folder for each device, written only by that device: its segments
// ("000000000007.qms"), its newest snapshot ("snapshot-000000000007.qms")
// and its state ("state.qms"). Every other name is someone else's: a
// synchroniser's temporary or conflict copy, our own ".new" file of a write
// that never finished; they are left alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

struct DeviceFiles {
    std::string device;
    std::string folder;  // ends with the separator
    std::map<std::uint64_t, std::string> segments;   // sequence -> path
    std::map<std::uint64_t, std::string> snapshots;  // sequence -> path
    std::string state;  // "" when there is none
};

// <root>/Quillmere/v1/devices/ with a separator at the end.
std::string SyncDevicesFolder(const std::string& root);

// A device id: 16 lower-case hexadecimal digits.
bool IsDeviceId(std::string_view name);
std::string NewDeviceId();

// The names synchronisers leave beside the files they copy.
bool IsSynchroniserLeftover(std::string_view name);

std::string SegmentFileName(std::uint64_t sequence);
std::string SnapshotFileName(std::uint64_t sequence);
inline constexpr std::string_view StateFileName = "state.qms";

// The files of every device folder (ours too).
std::vector<DeviceFiles> ListSyncDevices(const std::string& root);
DeviceFiles ListDeviceFiles(const std::string& root, const std::string& device);

}  // namespace quillmere
