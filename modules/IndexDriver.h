// Which index driver wrote a module's data, told from its index files
// alone (no library needed).
#pragma once

#include <string>

namespace quillmere {

// The index driver that the data in folder was written by, where the
// configuration names a driver it was not: "zCom" for a "zCom4" whose index
// holds 10-byte entries (and zText for zText4); "" when the driver fits.
std::string CorrectedDriver(const std::string& driver, const std::string& dataFolder);

}  // namespace quillmere
