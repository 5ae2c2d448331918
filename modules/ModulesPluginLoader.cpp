// The program's side of the module library: the plugin that holds it is
// loaded the first time a page or an action reads a module, and every call
// of the library goes through it. A program without the plugin, or without
// the library the plugin links, has no modules, and says why.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "modules/ModulesPlugin.h"
#include "platform/KnownFolders.h"
#include "platform/SharedLibrary.h"

namespace quillmere {

namespace {

// The places the plugin is looked for, in order. QUILLMERE_MODULES_PLUGIN
// names the one file to take instead (the tests use it).
std::vector<std::string> PluginCandidates() {
    if (const char* named = std::getenv("QUILLMERE_MODULES_PLUGIN")) return {named};
    const std::string program = RunningProgramPath();
    if (program.empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    return {(folder / ModulesPluginFile).string(),
            (folder / ModulesPluginInstallFolder / ModulesPluginFile).lexically_normal().string()};
}

std::string FoundPlugin() {
    for (const std::string& candidate : PluginCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

// Set once the plugin is loaded: a library never opened has read nothing
// that a reload would have to forget, and is not opened for it.
std::atomic<bool> opened = false;

struct LoadedPlugin {
    const ModulesPluginCalls* calls = nullptr;
    std::string unavailable;  // the sentence that says why there are no modules
};

LoadedPlugin Load() {
    LoadedPlugin plugin;
    const std::string file = FoundPlugin();
    if (file.empty()) {
        const std::vector<std::string> candidates = PluginCandidates();
        plugin.unavailable = "Modules are not available: the plugin that reads them (" +
                             std::string(ModulesPluginFile) + ") is not installed" +
                             (candidates.empty() ? std::string(".") : " at " + candidates.back() + ".");
        return plugin;
    }
    SharedLibrary library(file);
    if (!library.IsLoaded()) {
        plugin.unavailable =
            "Modules are not available: the module library could not be loaded (" + library.Error() + ").";
        return plugin;
    }
    const auto entry = reinterpret_cast<ModulesPluginEntry>(library.Symbol(ModulesPluginEntryName));
    static const ModulesPluginHost host = {&BuiltInVerseIndex, &BuiltInVerseNumber, &BuiltInBookName};
    plugin.calls = entry ? entry(ModulesPluginInterface, ModulesPluginLayout, &host) : nullptr;
    if (!plugin.calls) {
        plugin.unavailable = "Modules are not available: the plugin that reads them (" + file +
                             ") belongs to another version of Quillmere.";
        return plugin;
    }
    // The library keeps state of its own for the life of the process.
    library.KeepLoaded();
    opened = true;
    return plugin;
}

const LoadedPlugin& Plugin() {
    static const LoadedPlugin plugin = Load();
    return plugin;
}

const ModulesPluginCalls* Calls() { return Plugin().calls; }


}  // namespace

bool ModulesAvailable() {
    return Calls() != nullptr;
}

bool ModulesMayBeAvailable() { return !FoundPlugin().empty(); }

std::string ModulesUnavailableReason() {
    return Plugin().unavailable;
}

void ReloadModules() {
    ForgetConfiguredModules();
    if (opened) Calls()->reloadModules();
}

std::vector<ModuleInfo> InstalledModules() {
    return Calls() ? Calls()->installedModules() : std::vector<ModuleInfo>{};
}

ModuleBibleText ReadBibleModule(std::string_view name) {
    if (!Calls()) return {{}, Plugin().unavailable};
    return Calls()->readBibleModule(name);
}

CommentaryText ReadCommentary(std::string_view name, const std::vector<VerseIndex>& verses) {
    if (!Calls()) {
        CommentaryText text;
        text.error = Plugin().unavailable;
        return text;
    }
    return Calls()->readCommentary(name, verses);
}

DictionaryEntry ReadDictionaryEntry(std::string_view name, std::string_view word) {
    if (!Calls()) {
        DictionaryEntry entry;
        entry.error = Plugin().unavailable;
        return entry;
    }
    return Calls()->readDictionaryEntry(name, word);
}

std::vector<Repository> Repositories() {
    return Calls() ? Calls()->repositories() : std::vector<Repository>{};
}

InstallError AddRepository(std::string_view name, std::string_view address) {
    return Calls() ? Calls()->addRepository(name, address) : Plugin().unavailable;
}

InstallError RefreshRepository(std::string_view repository, const InstallProgress& progress,
                               const std::atomic<bool>& cancel) {
    return Calls() ? Calls()->refreshRepository(repository, progress, cancel) : Plugin().unavailable;
}

std::vector<ModuleInfo> RepositoryModules(std::string_view repository) {
    return Calls() ? Calls()->repositoryModules(repository) : std::vector<ModuleInfo>{};
}

InstallError InstallModule(std::string_view repository, std::string_view module, const InstallProgress& progress,
                           const std::atomic<bool>& cancel) {
    if (!Calls()) return Plugin().unavailable;
    InstallError error = Calls()->installModule(repository, module, progress, cancel);
    ForgetConfiguredModules();
    return error;
}

InstallError RemoveModule(std::string_view module) {
    if (!Calls()) return Plugin().unavailable;
    InstallError error = Calls()->removeModule(module);
    ForgetConfiguredModules();
    return error;
}

}  // namespace quillmere
