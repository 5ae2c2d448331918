// A Bible module as the parallel Bible. The library reads the whole module
// (a second or more); the lines it gives are kept as a .qmpar file in the
// user's cache folder, beside a stamp of the module they were read from, so
// that later starts read that file as fast as any other, without opening
// the library: the stamp is made from the module's configuration file and
// the times of its files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "modules/Modules.h"
#include "platform/FileNames.h"
#include "settings/ParallelBible.h"
#include "settings/Paths.h"

namespace quillmere {

namespace {

// How the lines are made from the module's markup: counted up whenever the
// program reads a module's verses differently, so that lines read by an
// older program are read again.
constexpr int LinesVersion = 2;

// What the cached lines were read from: the module's name, version and
// folder, and the size and time of each of its files. Another copy or an
// update of the module gives another stamp.
std::string ModuleStamp(const ModuleInfo& module) {
    std::ostringstream stamp;
    stamp << "lines " << LinesVersion << '\n';
    stamp << module.name << '\n' << module.version << '\n' << module.folder << '\n';
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(module.folder), ec)) {
        std::error_code fileError;
        const auto size = entry.is_regular_file(fileError) ? entry.file_size(fileError) : 0;
        const auto time = entry.last_write_time(fileError).time_since_epoch().count();
        stamp << Utf8Name(entry.path().filename()) << ' ' << size << ' ' << time << '\n';
    }
    return stamp.str();
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// A module name is a file name in the cache: anything but letters, digits,
// '-' and '_' becomes '_'.
std::string CacheName(std::string_view name) {
    std::string file;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        file += plain ? c : '_';
    }
    return file;
}

}  // namespace

bool ParallelBible::LoadModule(const std::string& path) {
    const std::string name = path.substr(ParallelModulePrefix.size());
    const std::optional<ModuleInfo> module = FindModule(name);
    if (!module || module->kind != ModuleKind::Bible) {
        path_ = path;
        const std::string unavailable = ModulesUnavailableReason();
        loadError_ = unavailable.empty() ? "No Bible module named \"" + name + "\" is installed." : unavailable;
        return false;
    }
    const std::string folder = ModuleCacheFolder();
    const std::string stamp = ModuleStamp(*module);
    const std::string cacheFile = folder.empty() ? std::string() : folder + CacheName(name) + ".qmpar";
    const std::string stampFile = cacheFile + ".stamp";
    if (!cacheFile.empty() && ReadWhole(stampFile) == stamp && Load(cacheFile)) {
        path_ = path;
        return true;
    }

    ModuleBibleText text = ReadBibleModule(name);
    if (!text.error.empty()) {
        path_ = path;
        loadError_ = text.error;
        return false;
    }
    if (!cacheFile.empty() && CreateFolder(folder)) {
        std::string lines;
        for (const std::string& line : text.lines) {
            lines += line;
            lines += '\n';
        }
        // The stamp only after the lines: a cache cut short is read again.
        std::error_code ec;
        std::filesystem::remove(NativePath(stampFile), ec);
        if (ReplaceFileContents(cacheFile, lines)) ReplaceFileContents(stampFile, stamp);
    }
    TakeLines(path, std::move(text.lines));
    return true;
}

}  // namespace quillmere
