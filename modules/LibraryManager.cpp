#include "modules/LibraryManager.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <localemgr.h>
#include <stringmgr.h>
#include <swlocale.h>
#include <swlog.h>
#include <swmodule.h>

#include "modules/IndexDriver.h"
#include "modules/Modules.h"
#include "platform/FileNames.h"
#include "platform/KnownFolders.h"

namespace quillmere {

namespace {

bool HasModsFolder(const std::string& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(NativePath(folder) / "mods.d", ec);
}

// The library's locale files: Debian's package's folder; on Windows the
// copy in locales.d beside the program.
std::string LibraryLocales() {
#ifdef _WIN32
    const std::string program = RunningProgramPath();
    if (program.empty()) return {};
    return Utf8Name(NativePath(program).parent_path() / "locales.d") + "\\";
#else
    return "/usr/share/sword/locales.d/";
#endif
}

// The library's locale manager reads every locale file there is (95 of
// them, each in pieces of a few hundred bytes) before the first key is
// made. This one reads a language's files when a key first asks for it:
// the English names are built into the library, and a module in another
// language brings its own files in.
class LanguageLocales : public sword::LocaleMgr {
public:
    // An empty path: the base class reads no folder.
    explicit LanguageLocales(std::string folder) : sword::LocaleMgr(""), folder_(std::move(folder)) {}

    sword::SWLocale* getLocale(const char* name) override {
        if (name && *name) {
            const std::lock_guard lock(mutex_);
            if (tried_.insert(name).second) Load(name);
        }
        return sword::LocaleMgr::getLocale(name);
    }

private:
    // The files named after the language: "es.conf", "es-utf8.conf",
    // "zh_CN-utf8.conf" for "zh_CN". Of these the ones whose locale has the
    // language's name and an encoding the library can show are taken, and
    // several are made one, as the library does with a whole folder.
    void Load(const std::string& language) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder_), ec)) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(".conf") || !file.starts_with(language)) continue;
            const char next = file[language.size()];
            if (next != '.' && next != '-' && next != '_') continue;
            auto* locale = new sword::SWLocale(Utf8Name(entry.path()).c_str());
            const char* encoding = locale->getEncoding();
            const bool shown = sword::StringMgr::hasUTF8Support()
                                   ? encoding && (!std::strcmp(encoding, "UTF-8") || !std::strcmp(encoding, "ASCII"))
                                   : !encoding || std::strcmp(encoding, "UTF-8") != 0;
            if (!shown || !locale->getName() || language != locale->getName()) {
                delete locale;
                continue;
            }
            const auto known = locales->find(locale->getName());
            if (known != locales->end()) {
                *known->second += *locale;
                delete locale;
            } else {
                locales->insert(sword::LocaleMap::value_type(locale->getName(), locale));
            }
        }
    }

    std::string folder_;
    std::mutex mutex_;
    std::set<std::string> tried_;
};

std::unique_ptr<ModuleManager>& Shared() {
    static std::unique_ptr<ModuleManager> manager;
    return manager;
}

}  // namespace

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
    // The book names of the languages come with the library, not with the
    // modules: they are read from its own folder, wherever the modules are.
    static const bool localesSet = [] {
        std::error_code ec;
        const std::string folder = LibraryLocales();
        if (folder.empty() || !std::filesystem::is_directory(NativePath(folder), ec)) return false;
        sword::LocaleMgr::setSystemLocaleMgr(new LanguageLocales(folder));
        return true;
    }();
    (void)localesSet;
}

void ReloadModules() {
    Shared().reset();
    ForgetConfiguredModules();
}

sword::VerseKey KjvKey() {
    UseLibraryLocales();
    sword::VerseKey key;
    key.setVersificationSystem("KJV");
    key.setIntros(false);
    return key;
}

}  // namespace quillmere
