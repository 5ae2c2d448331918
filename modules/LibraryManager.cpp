#include "modules/LibraryManager.h"

#include <filesystem>
#include <system_error>

#include <localemgr.h>
#include <swlog.h>
#include <swmodule.h>

#include "modules/Modules.h"

namespace quillmere {

namespace {

bool HasModsFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(folder) / "mods.d", ec);
}

std::uintmax_t FileSize(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

constexpr const char* LibraryLocales = "/usr/share/sword/locales.d/";

std::unique_ptr<ModuleManager>& Shared() {
    static std::unique_ptr<ModuleManager> manager;
    return manager;
}

}  // namespace

std::string CorrectedDriver(const std::string& driver, const std::string& dataFolder) {
    if (driver != "zCom4" && driver != "zText4") return {};
    // Index files are ot.?zv and nt.?zv; the library picks the letter from
    // the block type.
    std::error_code ec;
    bool anyIndex = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() != 6 || file[3] == 0 || !file.ends_with("zv")) continue;
        const std::uintmax_t size = FileSize(entry.path());
        if (size == 0) continue;
        anyIndex = true;
        if (size % 12 == 0) return {};
        if (size % 10 != 0) return {};
    }
    if (!anyIndex) return {};
    return driver == "zCom4" ? "zCom" : "zText";
}

ModuleManager::ModuleManager(const std::vector<std::string>& folders)
    : sword::SWMgr(new sword::SWConfig(nullptr), nullptr, false, nullptr, false) {
    for (const std::string& f : folders)
        if (HasModsFolder(f)) augmentModules(f.c_str());
    // The manager deletes the configuration it owns; an added folder made
    // the empty one its own, otherwise it is handed over here.
    if (!myconfig) myconfig = config;
}

std::string ModuleManager::DataFolderOf(const std::string& name) const {
    const auto section = config->getSections().find(name.c_str());
    if (section == config->getSections().end()) return {};
    const auto data = section->second.find("AbsoluteDataPath");
    return data != section->second.end() ? data->second.c_str() : "";
}

sword::SWModule* ModuleManager::createModule(const char* name, const char* driver, sword::ConfigEntMap& section) {
    std::string dataFolder;
    if (const auto a = section.find("AbsoluteDataPath"); a != section.end()) {
        dataFolder = a->second.c_str();
    } else if (const auto d = section.find("DataPath"); d != section.end()) {
        std::string relative = d->second.c_str();
        if (relative.starts_with("./")) relative.erase(0, 2);
        const auto p = section.find("PrefixPath");
        dataFolder = std::string(p != section.end() ? p->second.c_str() : (prefixPath ? prefixPath : "")) + relative;
    }
    const std::string corrected = CorrectedDriver(driver ? driver : "", dataFolder);
    if (!corrected.empty()) {
        section.erase("ModDrv");
        section.insert(sword::ConfigEntMap::value_type("ModDrv", corrected.c_str()));
        return sword::SWMgr::createModule(name, corrected.c_str(), section);
    }
    return sword::SWMgr::createModule(name, driver, section);
}

ModuleManager& SharedModuleManager() {
    auto& manager = Shared();
    if (!manager) {
        // The library's own messages go nowhere: the program says what
        // went wrong in its pages.
        sword::SWLog::getSystemLog()->setLogLevel(0);
        UseLibraryLocales();
        manager = std::make_unique<ModuleManager>(ModuleFolders());
    }
    return *manager;
}

void UseLibraryLocales() {
    // The book names of every language come with the library, not with the
    // modules: they are read from its own folder, wherever the modules are.
    static const bool localesSet = [] {
        std::error_code ec;
        if (!std::filesystem::is_directory(LibraryLocales, ec)) return false;
        sword::LocaleMgr::setSystemLocaleMgr(new sword::LocaleMgr(LibraryLocales));
        return true;
    }();
    (void)localesSet;
}

void ReloadModules() { Shared().reset(); }

sword::VerseKey KjvKey() {
    UseLibraryLocales();
    sword::VerseKey key;
    key.setVersificationSystem("KJV");
    key.setIntros(false);
    return key;
}

}  // namespace quillmere
