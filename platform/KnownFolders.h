// Where the program itself is, the folders Windows names for a user's
// settings and for installed programs, and the environment's values.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The full path of the running program (UTF-8); "" when the system does not
// say.
std::string RunningProgramPath();

// The value of an environment variable, in UTF-8 on Windows too; nothing
// when it is not set.
std::optional<std::string> EnvironmentVariable(const char* name);

#ifdef _WIN32
// The user's roaming application data folder (%APPDATA%), ending with a
// separator; "" when unknown.
std::string RoamingAppDataFolder();

// The user's local application data folder (%LOCALAPPDATA%), ending with a
// separator; "" when unknown.
std::string LocalAppDataFolder();

// The folders that hold installed programs, each ending with a separator:
// the user's own Programs folder (%LOCALAPPDATA%\Programs, where a per-user
// installer puts programs; that place when the system does not name it) and
// Program Files.
std::vector<std::string> InstalledProgramFolders();
#endif

}  // namespace quillmere
