/*
 * Names and finds the files in a sync folder's per-device folders. Sequence numbers become fixed
 * 12-digit names and are parsed back only from names of exactly that shape. ListSyncDevices walks
 * the devices folder, keeps the entries named like device ids, and hands each to ListDeviceFiles,
 * which sorts its entries into segments, snapshots and state and skips synchroniser leftovers.
 * NewDeviceId makes ids in the very form IsDeviceId accepts.
 */
#include "personal/SyncFolder.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

#include "platform/FileNames.h"
#include "settings/Paths.h"

namespace quillmere {

namespace {

// A name qualifies only at exactly prefix + 12 digits + ".qms": "000000000007.qms" gives 7, as
// does "snapshot-000000000007.qms" with prefix "snapshot-", while "7.qms" or "00000000000x.qms"
// gives nothing. from_chars must consume all 12 characters, so a sign or letter among them fails.
std::optional<std::uint64_t> NumberedName(std::string_view name, std::string_view prefix) {
    constexpr std::string_view Extension = ".qms";
    if (name.size() != prefix.size() + 12 + Extension.size() || !name.starts_with(prefix) ||
        !name.ends_with(Extension))
        return std::nullopt;
    std::uint64_t n = 0;
    const char* first = name.data() + prefix.size();
    const auto [end, ec] = std::from_chars(first, first + 12, n);
    if (ec != std::errc() || end != first + 12) return std::nullopt;
    return n;
}

std::string Numbered(std::string_view prefix, std::uint64_t n) {
    char digits[24];
    // Zero-padding to 12 digits makes the names sort in sequence order and gives NumberedName the
    // exact length it demands.
    std::snprintf(digits, sizeof digits, "%012llu", static_cast<unsigned long long>(n));
    return std::string(prefix) + digits + ".qms";
}

}  // namespace

std::string SyncDevicesFolder(const std::string& root) {
    std::string folder = root;
    // A separator is added only when missing, so a root already ending in '/' or the separator
    // gets none; an empty root gives a relative "Quillmere/v1/devices/" path.
    if (!folder.empty() && folder.back() != '/' && folder.back() != PathSeparator) folder += PathSeparator;
    for (const char* part : {"Quillmere", "v1", "devices"}) folder += std::string(part) + PathSeparator;
    return folder;
}

bool IsDeviceId(std::string_view name) {
    if (name.size() != 16) return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    // The system's random source is asked once: opening it for every id
    // cost a tenth of a first join's time (two ids make each record's key).
    // The clock mixed in keeps a forked process from repeating its parent.
    static std::mutex making;
    static std::mt19937_64 mix = [] {
        std::random_device source;
        return std::mt19937_64((static_cast<std::uint64_t>(source()) << 32) ^ source());
    }();
    std::uint64_t bits;
    {
        const std::lock_guard lock(making);
        bits = mix();
    }
    bits ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9e3779b97f4a7c15ULL;
    char id[17];
    // %016llx gives 16 lower-case digits, zero-padded, which is exactly what IsDeviceId accepts.
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(bits));
    return id;
}

bool IsSynchroniserLeftover(std::string_view name) {
    return (name.starts_with(".syncthing.") && name.ends_with(".tmp")) || name.starts_with("~syncthing~") ||
           name.find(".sync-conflict-") != std::string_view::npos ||
           name.find("conflicted copy") != std::string_view::npos;
}

std::string SegmentFileName(std::uint64_t sequence) { return Numbered("", sequence); }
std::string SnapshotFileName(std::uint64_t sequence) { return Numbered("snapshot-", sequence); }

DeviceFiles ListDeviceFiles(const std::string& root, const std::string& device) {
    DeviceFiles files;
    files.device = device;
    files.folder = SyncDevicesFolder(root) + device + PathSeparator;
    for (const std::string& name : FolderEntryNames(files.folder)) {
        // Every other name, a leftover or a ".new" file, is ignored; the maps keep each file keyed
        // and ordered by its sequence.
        if (IsSynchroniserLeftover(name)) continue;
        if (const auto n = NumberedName(name, "")) {
            files.segments[*n] = files.folder + name;
        } else if (const auto s = NumberedName(name, "snapshot-")) {
            files.snapshots[*s] = files.folder + name;
        } else if (name == StateFileName) {
            files.state = files.folder + name;
        }
    }
    return files;
}

std::vector<DeviceFiles> ListSyncDevices(const std::string& root) {
    std::vector<DeviceFiles> devices;
    // Entries not named like a device id are skipped.
    for (const std::string& name : FolderEntryNames(SyncDevicesFolder(root)))
        if (IsDeviceId(name)) devices.push_back(ListDeviceFiles(root, name));
    return devices;
}

}  // namespace quillmere
