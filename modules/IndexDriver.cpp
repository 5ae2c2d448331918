/*
 * Tells from the index files in a module's data folder alone whether a zCom4 or zText4 module was
 * in fact written by zCom or zText. It compares each index file's byte size against two sizes.
 */
#include "modules/IndexDriver.h"

#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"

namespace quillmere {

namespace {

std::uintmax_t FileSize(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

}  // namespace

std::string CorrectedDriver(const std::string& driver, const std::string& dataFolder) {
    // Other drivers are never corrected.
    if (driver != "zCom4" && driver != "zText4") return {};
    // Index files are ot.?zv and nt.?zv; the library picks the letter from
    // the block type.
    std::error_code ec;
    bool anyIndex = false;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(dataFolder), ec)) {
        const std::string file = entry.path().filename().string();
        // Only six-character names ending in "zv", such as "ot.bzv", count as index files.
        if (file.size() != 6 || file[3] == 0 || !file.ends_with("zv")) continue;
        const std::uintmax_t size = FileSize(entry.path());
        // Empty index files give no evidence and are passed over. An unreadable folder lists
        // nothing, and the driver then stays as configured.
        if (size == 0) continue;
        anyIndex = true;
        // A size divisible by 12, even when it is also divisible by 10 (as 120 is), keeps the
        // driver. So does a size divisible by neither. Correction needs every non-empty index to
        // divide by 10 and not by 12, as 30 or 50 do.
        if (size % 12 == 0) return {};
        if (size % 10 != 0) return {};
    }
    if (!anyIndex) return {};
    return driver == "zCom4" ? "zCom" : "zText";
}

}  // namespace quillmere
