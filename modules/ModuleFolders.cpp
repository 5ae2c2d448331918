// Where modules are looked for: read by the program (the configuration
// files) and by the plugin (the library's manager) alike.
#include <algorithm>

#include "modules/Modules.h"
#include "platform/KnownFolders.h"

namespace quillmere {

namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
constexpr std::string_view SystemModuleFolder = "/usr/share/sword/";
#endif

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += Separator;
    return folder;
}

#ifdef _WIN32
// The folder the library takes for the user's home on Windows: %APPDATA%,
// as the environment has it (which the tests set), else as Windows names it.
std::string UserBase() {
    const std::optional<std::string> appData = EnvironmentVariable("APPDATA");
    if (appData && !appData->empty()) return WithSeparator(*appData);
    return RoamingAppDataFolder();
}
#endif

}  // namespace

std::string UserModuleFolder() {
#ifdef _WIN32
    const std::string base = UserBase();
    return base.empty() ? std::string() : base + "Sword\\";
#else
    const std::optional<std::string> home = EnvironmentVariable("HOME");
    if (!home || home->empty()) return {};
    return WithSeparator(*home) + ".sword/";
#endif
}

std::vector<std::string> ModuleFolders() {
    std::vector<std::string> folders;
    const auto add = [&folders](const std::string& folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    };
    if (const std::optional<std::string> path = EnvironmentVariable("SWORD_PATH")) {
        if (!path->empty()) add(WithSeparator(*path));
    } else {
#ifdef _WIN32
        // The library's folder for all users of the machine.
        if (const std::optional<std::string> all = EnvironmentVariable("ALLUSERSPROFILE"); all && !all->empty())
            add(WithSeparator(*all) + "Application Data\\sword\\");
#else
        add(std::string(SystemModuleFolder));
#endif
    }
#ifdef _WIN32
    // The library also reads %APPDATA%\.sword; the user's own folder, where
    // modules are installed, is %APPDATA%\Sword.
    if (const std::string base = UserBase(); !base.empty()) add(base + ".sword\\");
#endif
    add(UserModuleFolder());
    return folders;
}

}  // namespace quillmere
