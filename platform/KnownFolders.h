// Where the program itself is, and the folders Windows names for a user's
// settings and for installed programs.
#pragma once

#include <string>
#include <vector>

namespace quillmere {

// The full path of the running program (UTF-8); "" when the system does not
// say.
std::string RunningProgramPath();

#ifdef _WIN32
// The user's roaming application data folder (%APPDATA%), ending with a
// separator; "" when unknown.
std::string RoamingAppDataFolder();

// The folders that hold installed programs, each ending with a separator:
// the user's own Programs folder (%LOCALAPPDATA%\Programs, where a per-user
// installer puts programs; that place when the system does not name it) and
// Program Files.
std::vector<std::string> InstalledProgramFolders();
#endif

}  // namespace quillmere
