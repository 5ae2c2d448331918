// A build without the module library: no modules, and every action says so.
#include "modules/ModuleInstaller.h"
#include "modules/Modules.h"

namespace quillmere {

namespace {
// The one reason that every failing read and every install action reports. List and lookup calls
// return empty results instead.
constexpr std::string_view NotAvailable = "Modules are not available in this build of Quillmere.";
}

bool ModulesAvailable() { return false; }
// There is no plugin to look for in this build, so callers are never told that modules could
// appear.
bool ModulesMayBeAvailable() { return false; }
std::string ModulesUnavailableReason() { return std::string(NotAvailable); }
std::vector<std::string> ModuleFolders() { return {}; }
std::string UserModuleFolder() { return {}; }
// Nothing to reload or forget, since no module list is ever read.
void ReloadModules() {}
std::vector<ModuleInfo> InstalledModules() { return {}; }
std::vector<ModuleInfo> ConfiguredModules() { return {}; }
void ForgetConfiguredModules() {}
std::string ModuleCacheFolder() { return {}; }
std::optional<ModuleInfo> FindModule(std::string_view) { return std::nullopt; }
std::string DefaultCommentary() { return {}; }

// An empty text with the reason as its error, the same shape the loader returns when its plugin is
// missing.
ModuleBibleText ReadBibleModule(std::string_view) { return {{}, std::string(NotAvailable)}; }

DictionaryEntry ReadDictionaryEntry(std::string_view, std::string_view) {
    DictionaryEntry entry;
    entry.error = NotAvailable;
    return entry;
}

CommentaryText ReadCommentary(std::string_view, const std::vector<VerseIndex>&) {
    CommentaryText text;
    text.error = NotAvailable;
    return text;
}

std::vector<Repository> Repositories() { return {}; }
// The reason is returned as the InstallError, so a caller that shows install errors shows it like
// any other failure.
InstallError AddRepository(std::string_view, std::string_view) { return std::string(NotAvailable); }
InstallError RefreshRepository(std::string_view, const InstallProgress&, const std::atomic<bool>&) {
    return std::string(NotAvailable);
}
std::vector<ModuleInfo> RepositoryModules(std::string_view) { return {}; }
InstallError InstallModule(std::string_view, std::string_view, const InstallProgress&, const std::atomic<bool>&) {
    return std::string(NotAvailable);
}
InstallError RemoveModule(std::string_view) { return std::string(NotAvailable); }

}  // namespace quillmere
