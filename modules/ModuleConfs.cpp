// The installed modules as their configuration files describe them, read
// without the module library: a verse page asks whether its headings link
// to a commentary, and a cached parallel Bible whether its cache is still
// that of the installed module, and neither should open the library for it.
// The fields are those the library itself reports (the tests compare the
// two on real modules). What was read is kept in a small file in the
// user's cache folder, stamped with the times of the configuration
// folders: a verse page then reads one file instead of every module's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <system_error>

#include "modules/Modules.h"
#include "platform/FileNames.h"
#include "platform/KnownFolders.h"

namespace quillmere {

namespace {

namespace fs = std::filesystem;

// One module's section: its entries by key, the first value of each.
using Section = std::map<std::string, std::string, std::less<>>;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// The sections of a configuration file: "[Name]" lines, then "Key=Value"
// lines, a value running on over lines that end with '\'.
void ReadSections(const fs::path& file, std::map<std::string, Section, std::less<>>& sections) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    Section* section = nullptr;
    std::string* continued = nullptr;
    while (std::getline(in, line)) {
        std::string_view text = Trimmed(line);
        if (continued) {
            const bool more = text.ends_with('\\');
            if (more) text.remove_suffix(1);
            *continued += text;
            if (!more) continued = nullptr;
            continue;
        }
        if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
            section = &sections[std::string(text.substr(1, text.size() - 2))];
            continue;
        }
        const auto equals = text.find('=');
        if (!section || equals == std::string_view::npos || equals == 0) continue;
        std::string_view value = Trimmed(text.substr(equals + 1));
        const bool more = value.ends_with('\\');
        if (more) value.remove_suffix(1);
        const auto [entry, inserted] =
            section->try_emplace(std::string(Trimmed(text.substr(0, equals))), std::string(value));
        if (more) continued = inserted ? &entry->second : nullptr;
    }
}

std::string Value(const Section& section, std::string_view key, std::string_view otherwise = {}) {
    const auto entry = section.find(key);
    return entry != section.end() ? entry->second : std::string(otherwise);
}

// The kind of module the library makes for a driver; nullopt for a driver
// it has none for (the section is no module then).
std::optional<ModuleKind> KindOfDriver(std::string_view driver) {
    static constexpr std::string_view bibles[] = {"zText", "zText4", "RawText", "RawText4"};
    static constexpr std::string_view commentaries[] = {"zCom", "zCom4", "RawCom", "RawCom4", "RawFiles", "HREFCom"};
    static constexpr std::string_view dictionaries[] = {"zLD", "RawLD", "RawLD4"};
    auto in = [&](const auto& list) { return std::find(std::begin(list), std::end(list), driver) != std::end(list); };
    if (in(bibles)) return ModuleKind::Bible;
    if (in(commentaries)) return ModuleKind::Commentary;
    if (in(dictionaries)) return ModuleKind::Dictionary;
    if (driver == "RawGenBook") return ModuleKind::Other;
    return std::nullopt;
}

std::vector<ModuleInfo> ReadConfiguredModules() {
    std::map<std::string, ModuleInfo, std::less<>> byName;
    const std::string user = UserModuleFolder();
    for (const std::string& folder : ModuleFolders()) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(NativePath(folder) / "mods.d", ec)) {
            if (entry.path().extension() == ".conf") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        std::map<std::string, Section, std::less<>> sections;
        for (const fs::path& file : files) ReadSections(file, sections);
        for (const auto& [name, section] : sections) {
            const std::optional<ModuleKind> kind = KindOfDriver(Value(section, "ModDrv"));
            if (!kind) continue;
            ModuleInfo info;
            info.name = name;
            info.description = Value(section, "Description");
            info.kind = *kind;
            info.language = Value(section, "Lang", "en");
            info.version = Value(section, "Version");
            info.licence = Value(section, "DistributionLicense");
            if (info.kind == ModuleKind::Bible || info.kind == ModuleKind::Commentary)
                info.versification = Value(section, "Versification", "KJV");
            std::string data = Value(section, "DataPath");
            if (data.starts_with("./")) data.erase(0, 2);
            info.folder = Value(section, "AbsoluteDataPath", folder + data);
            // A dictionary's or a book's path names its files' stem: its
            // folder is the path without it.
            if (info.kind == ModuleKind::Dictionary || info.kind == ModuleKind::Other) {
                if (const auto slash = info.folder.rfind('/'); slash != std::string::npos) info.folder.resize(slash);
            }
            info.inUserFolder = !user.empty() && info.folder.starts_with(user);
            // A later folder's module of the same name is the one the
            // library opens.
            byName[name] = std::move(info);
        }
    }
    std::vector<ModuleInfo> modules;
    for (auto& [name, info] : byName) modules.push_back(std::move(info));
    std::stable_sort(modules.begin(), modules.end(),
                     [](const ModuleInfo& a, const ModuleInfo& b) { return a.kind < b.kind; });
    return modules;
}

// What the cached list was read from: each module folder with the time its
// configuration folder last changed (a module installed, removed or
// replaced changes it), "-" where there is none.
std::string FoldersStamp() {
    std::string stamp = "quillmere module configurations 1\n";
    for (const std::string& folder : ModuleFolders()) {
        std::error_code ec;
        const fs::file_time_type changed = fs::last_write_time(NativePath(folder + "mods.d"), ec);
        stamp += folder;
        if (!ec) {
            stamp += '\t' + std::to_string(changed.time_since_epoch().count()) + '\n';
        } else {
            stamp += "\t-\n";
        }
    }
    return stamp + '\n';
}

std::string CacheFile() {
    const std::string folder = ModuleCacheFolder();
    return folder.empty() ? std::string() : folder + "configurations";
}

constexpr int FieldCount = 9;

bool Storable(const ModuleInfo& m) {
    for (const std::string* field : {&m.name, &m.description, &m.language, &m.version, &m.licence,
                                     &m.versification, &m.folder})
        if (field->find_first_of("\t\n") != std::string::npos) return false;
    return true;
}

std::string CacheText(const std::string& stamp, const std::vector<ModuleInfo>& modules) {
    std::string text = stamp;
    for (const ModuleInfo& m : modules) {
        text += m.name + '\t' + std::to_string(static_cast<int>(m.kind)) + '\t' + m.language + '\t' + m.version +
                '\t' + m.licence + '\t' + m.versification + '\t' + m.folder + '\t' + (m.inUserFolder ? "1" : "0") +
                '\t' + m.description + '\n';
    }
    return text + "end\n";
}

// The cached modules when the cache was made from the folders as they are
// now; nullopt otherwise, or when the file is not one of ours.
std::optional<std::vector<ModuleInfo>> CachedModules(const std::string& text, const std::string& stamp) {
    if (!text.starts_with(stamp)) return std::nullopt;
    // A file cut short lacks the last line.
    if (!text.ends_with("\nend\n")) return std::nullopt;
    std::vector<ModuleInfo> modules;
    std::string_view rest = std::string_view(text).substr(stamp.size(), text.size() - stamp.size() - 4);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields.size() != FieldCount || fields[1].size() != 1 || fields[1][0] < '0' || fields[1][0] > '3')
            return std::nullopt;
        ModuleInfo m;
        m.name = fields[0];
        m.kind = static_cast<ModuleKind>(fields[1][0] - '0');
        m.language = fields[2];
        m.version = fields[3];
        m.licence = fields[4];
        m.versification = fields[5];
        m.folder = fields[6];
        m.inUserFolder = fields[7] == "1";
        m.description = fields[8];
        modules.push_back(std::move(m));
    }
    return modules;
}

// Written under another name and renamed, so a reader never sees half a
// file; a cache that cannot be written is only not there next time.
void WriteCache(const std::string& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(NativePath(file).parent_path(), ec);
    const std::string temporary = file + ".new-" + std::to_string(std::random_device{}());
    bool written = false;
    {
        std::ofstream out(NativePath(temporary), std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        written = static_cast<bool>(out);
    }
    if (!written || !RenameFile(temporary, file)) RemoveFile(temporary);
}

std::vector<ModuleInfo> LoadConfiguredModules() {
    const std::string stamp = FoldersStamp();
    const std::string file = CacheFile();
    if (!file.empty()) {
        if (auto cached = CachedModules(ReadWholeFile(file).value_or(std::string()), stamp)) return std::move(*cached);
    }
    std::vector<ModuleInfo> modules = ReadConfiguredModules();
    if (!file.empty() && std::all_of(modules.begin(), modules.end(), Storable))
        WriteCache(file, CacheText(stamp, modules));
    return modules;
}

struct ConfCache {
    std::mutex mutex;
    bool read = false;
    std::vector<ModuleInfo> modules;
};

ConfCache& Cache() {
    static ConfCache cache;
    return cache;
}

}  // namespace

std::string ModuleCacheFolder() {
#ifdef _WIN32
    const std::string local = LocalAppDataFolder();
    return local.empty() ? std::string() : local + "Quillmere\\cache\\modules\\";
#else
    const std::optional<std::string> xdg = EnvironmentVariable("XDG_CACHE_HOME");
    if (xdg && xdg->starts_with('/')) return *xdg + "/quillmere/modules/";
    const std::optional<std::string> home = EnvironmentVariable("HOME");
    if (home && !home->empty()) return *home + "/.cache/quillmere/modules/";
    return {};
#endif
}

std::vector<ModuleInfo> ConfiguredModules() {
    ConfCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    if (!cache.read) {
        cache.modules = LoadConfiguredModules();
        cache.read = true;
    }
    return cache.modules;
}

void ForgetConfiguredModules() {
    ConfCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    cache.read = false;
    cache.modules.clear();
}

std::optional<ModuleInfo> FindModule(std::string_view name) {
    for (ModuleInfo& m : ConfiguredModules())
        if (m.name == name) return std::move(m);
    return std::nullopt;
}

std::string DefaultCommentary() {
    std::string first;
    for (const ModuleInfo& m : ConfiguredModules()) {
        if (m.kind != ModuleKind::Commentary) continue;
        if (m.name == "MHCC") return m.name;
        if (first.empty()) first = m.name;
    }
    return first;
}

}  // namespace quillmere
