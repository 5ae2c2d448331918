// Where modules are looked for: read by the program (the configuration
// files) and by the plugin (the library's manager) alike.
#include <algorithm>
#include <cstdlib>

#include "modules/Modules.h"

namespace quillmere {

namespace {

constexpr std::string_view SystemModuleFolder = "/usr/share/sword/";

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string UserModuleFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return WithSeparator(home) + ".sword/";
}

std::vector<std::string> ModuleFolders() {
    std::vector<std::string> folders;
    if (const char* path = std::getenv("SWORD_PATH")) {
        if (*path) folders.push_back(WithSeparator(path));
    } else {
        folders.emplace_back(SystemModuleFolder);
    }
    const std::string user = UserModuleFolder();
    if (!user.empty() && std::find(folders.begin(), folders.end(), user) == folders.end()) folders.push_back(user);
    return folders;
}

}  // namespace quillmere
