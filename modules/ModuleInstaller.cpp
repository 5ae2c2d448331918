// The install manager of the field's module library, kept to the user's
// module folder.
#include "modules/ModuleInstaller.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include <installmgr.h>
#include <remotetrans.h>
#include <swconfig.h>
#include <swmodule.h>

#include "modules/LibraryManager.h"
#include "platform/FileNames.h"
#ifdef _WIN32
#include <filemgr.h>

#include "modules/DirectoryListing.h"
#include "platform/HttpDownload.h"
#endif

namespace quillmere {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PublicRepositoryName = "CrossWire";
constexpr std::string_view PublicRepositoryLine = "CrossWire|www.crosswire.org|/ftpmirror/pub/sword/raw";

// Empty when there is no user module folder. PrepareInstallFolder and HasInstallConfiguration both
// test for that before building paths on it.
std::string InstallFolder() {
    const std::string user = UserModuleFolder();
    return user.empty() ? std::string() : user + "InstallMgr/";
}

// Reports the library's transfer figures, and asks the transfer to stop
// when the user cancels.
class Reporter : public sword::StatusReporter {
public:
    // Holds references to the caller's progress callback and cancel flag, so both must outlive the
    // reporter. Transfer meets this by living inside the call that was given them.
    Reporter(const InstallProgress& progress, const std::atomic<bool>& cancel) : progress_(progress), cancel_(cancel) {}
    // Set after construction because the reporter is made before the manager it reports for. Until
    // it is set, a cancel has nothing to terminate.
    void SetManager(sword::InstallMgr* manager) { manager_ = manager; }

    // Passes on a fraction with the last message preStatus kept. For example, 512 of 2048 gives
    // 0.25, and a total of zero gives -1.0 for an unknown size.
    void update(unsigned long total, unsigned long done) override {
        StopWhenCancelled();
        if (progress_) progress_(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : -1.0, message_);
    }
    // The message is kept without trailing newlines and spaces, so later update calls, which carry
    // no message, repeat it.
    void preStatus(long total, long done, const char* message) override {
        StopWhenCancelled();
        message_ = message ? message : "";
        while (!message_.empty() && (message_.back() == '\n' || message_.back() == ' ')) message_.pop_back();
        if (progress_) progress_(total > 0 ? static_cast<double>(done) / static_cast<double>(total) : -1.0, message_);
    }

private:
    // The cancel flag is read only here, when the library reports. A cancel therefore takes effect
    // at the next report and not at once.
    void StopWhenCancelled() {
        if (cancel_ && manager_) manager_->terminate();
    }
    // A progress that tests false is never called.
    const InstallProgress& progress_;
    const std::atomic<bool>& cancel_;
    sword::InstallMgr* manager_ = nullptr;
    std::string message_;
};

#ifdef _WIN32
// On Windows the library is built without a network client of its own:
// its transfers go through WinHTTP, with Windows' proxy and certificates.
// The library's return codes: -1 a failure, -2 no connection, -3 the user
// cancelled.
class WinHttpTransport : public sword::RemoteTransport {
public:
    WinHttpTransport(const char* host, sword::StatusReporter* reporter) : sword::RemoteTransport(host, reporter) {}

    // Either appends the whole response to destBuf, when one is given, or writes it to the file at
    // destPath. It returns 0 on success and a library code otherwise.
    char getURL(const char* destPath, const char* sourceURL, sword::SWBuf* destBuf) override {
        std::ofstream file;
        bool opened = false;
        // destBuf takes precedence over destPath. Without it, the file is opened lazily on the
        // first chunk. The lambda returns false when destPath is empty or the stream has failed.
        const auto write = [&](const char* data, std::size_t size) {
            if (destBuf) {
                destBuf->append(data, static_cast<long>(size));
                return true;
            }
            if (!opened) {
                // The file is made once the server has sent the thing asked for.
                const fs::path path = NativePath(destPath ? destPath : "");
                if (path.empty()) return false;
                std::error_code ec;
                fs::create_directories(path.parent_path(), ec);
                file.open(path, std::ios::binary | std::ios::trunc);
                opened = true;
            }
            file.write(data, static_cast<std::streamsize>(size));
            return static_cast<bool>(file);
        };
        // Every chunk's progress goes through the status reporter, which is where a user's cancel
        // reaches terminate. The lambda's result is false once term is set.
        const auto progress = [this](std::uint64_t total, std::uint64_t done) {
            if (statusReporter)
                statusReporter->update(static_cast<unsigned long>(total), static_cast<unsigned long>(done));
            return !term;
        };
        // timeoutMillis and isUnverifiedPeerAllowed come from the transport's base class.
        // Installer sets the timeout to 30000 ms.
        const HttpDownload download =
            HttpGet(sourceURL ? sourceURL : "", timeoutMillis, isUnverifiedPeerAllowed(), write, progress);
        // Closing before the test below lets a failed final flush show up in the stream's state.
        if (opened) file.close();
        // A download that finished while a file write failed does not succeed here. It falls
        // through to the switch and returns -1.
        if (download.outcome == HttpDownload::Outcome::Done && (!opened || file)) {
            // An empty file is still a file.
            if (!destBuf && !opened) write("", 0);
            return 0;
        }
        // Nothing half written stays behind.
        if (opened) RemoveFile(destPath);
        // For example, a cancelled download returns -3, a host that never answered returns -2, and
        // every other outcome, a failed file write included, returns -1.
        switch (download.outcome) {
            case HttpDownload::Outcome::Cancelled: return -3;
            case HttpDownload::Outcome::NoAnswer: return -2;
            default: return -1;
        }
    }

    // Fetches the listing page into memory and parses it. Any failed fetch yields an empty list
    // rather than an error.
    std::vector<sword::DirEntry> getDirList(const char* dirURL) override {
        std::vector<sword::DirEntry> entries;
        sword::SWBuf page;
        // The empty destPath is never used, because destBuf is given.
        if (getURL("", dirURL, &page) != 0) return entries;
        for (const ListingEntry& e : ParseDirectoryListing(std::string_view(page.c_str(), page.size()))) {
            sword::DirEntry entry;
            entry.name = e.name.c_str();
            entry.size = static_cast<unsigned long>(e.size);
            entry.isDirectory = e.isFolder;
            entries.push_back(entry);
        }
        return entries;
    }
};
#endif

// The user asked for the transfer on the library page: that is the
// confirmation the library wants before it goes to the network.
class Installer : public sword::InstallMgr {
public:
    // The comma operator runs UseLibraryLocales before the base class is built, so the locale
    // manager is set before the library can make any key.
    Installer(const std::string& folder, Reporter* reporter)
        : sword::InstallMgr((UseLibraryLocales(), folder.c_str()), reporter) {
        // Every transport this manager creates reads this timeout, in milliseconds.
        setTimeoutMillis(30000);
    }
    // Always true, so the library never stops to ask.
    bool isUserDisclaimerConfirmed() const override { return true; }

#ifdef _WIN32
    // HTTP and HTTPS sources both come here.
    sword::RemoteTransport* createHTTPTransport(const char* host, sword::StatusReporter* reporter) override {
        return new WinHttpTransport(host, reporter);
    }
    // An FTP repository fails with "not an HTTP address" (the library's
    // own FTP client is not built on Windows).
    sword::RemoteTransport* createFTPTransport(const char* host, sword::StatusReporter* reporter) override {
        return new WinHttpTransport(host, reporter);
    }
#endif
};

// The result is the stream's state after the flush: false if the file could not be opened or
// written.
bool WriteFile(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// The configuration exists, with the public repository in it when the
// user had none.
InstallError PrepareInstallFolder() {
    // Creates the folder when missing. An existing InstallMgr.conf is left untouched, so
    // repositories the user added are kept.
    const std::string folder = InstallFolder();
    if (folder.empty()) return "There is no home folder to install modules into.";
    std::error_code ec;
    fs::create_directories(NativePath(folder), ec);
    if (ec) return "The folder " + folder + " cannot be made: " + ec.message() + ".";
    const fs::path conf = NativePath(folder) / "InstallMgr.conf";
    if (!fs::exists(conf, ec)) {
        // This is the configuration Repositories() imitates before it exists: one HTTPS source,
        // the public line.
        const std::string text = "[General]\nPassiveFTP=true\n\n[Sources]\nHTTPSSource=" +
                                 std::string(PublicRepositoryLine) + "\n";
        if (!WriteFile(conf, text)) return "The file " + Utf8Name(conf) + " cannot be written.";
    }
    return {};
}

std::string AddressOf(const sword::InstallSource& is) {
    std::string scheme = is.type == "HTTPS" ? "https" : is.type == "HTTP" ? "http" : "ftp";
    return scheme + "://" + std::string(is.source.c_str()) + std::string(is.directory.c_str());
}

// A repository counts as refreshed only while its shadow's mods.d exists and holds something.
// RefreshRepository deletes that folder on any failure, so this turns false again.
bool HasRefreshedList(const sword::InstallSource& is) {
    std::error_code ec;
    return fs::is_directory(NativePath(is.localShadow.c_str()) / "mods.d", ec) &&
           !fs::is_empty(NativePath(is.localShadow.c_str()) / "mods.d", ec);
}

// The source returned belongs to manager and is valid only while that manager lives.
sword::InstallSource* FindSource(sword::InstallMgr& manager, std::string_view name) {
    const auto it = manager.sources.find(std::string(name).c_str());
    return it == manager.sources.end() ? nullptr : it->second;
}

// A cancel overrides the code: a transfer the user stopped is reported as cancelled, whatever code
// the library gave.
std::string TransferError(int code, const std::atomic<bool>& cancel, std::string_view what) {
    if (cancel) return std::string(what) + " was cancelled.";
    return std::string(what) + " failed (the repository did not answer as a module repository does; code " +
           std::to_string(code) + ").";
}

// Appends the random device's number, e.g. ".quillmere-install-" followed by digits. An existing
// name is not checked for.
std::string UniqueName(std::string_view prefix) {
    std::random_device random;
    return std::string(prefix) + std::to_string(random());
}

// Errors are ignored: callers use this for cleanup that may find nothing to remove.
void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// The module's data folder and its configuration file in a module folder.
struct ModuleFiles {
    // Empty when no file in mods.d has a section of the module's name.
    fs::path conf;
    fs::path data;
    // Empty when the module has no DataPath. MoveIn then moves no data, and RemoveModule deletes
    // none.
    std::string relativeData;
};

// AbsoluteDataPath wins over DataPath. For "./modules/texts/ztext/name/", data becomes
// folder/modules/texts/ztext/name once the prefix and trailing separator are dropped. A
// dictionary's ".../name/name" is not a directory, so its parent is taken.
ModuleFiles FilesOf(const fs::path& folder, sword::SWMgr& manager, std::string_view module) {
    ModuleFiles files;
    sword::SWModule* m = manager.getModule(std::string(module).c_str());
    if (!m) return files;
    const char* conf = m->getConfigEntry("AbsoluteDataPath");
    if (conf) files.data = NativePath(conf);
    const char* relative = m->getConfigEntry("DataPath");
    if (relative) {
        files.relativeData = relative;
        if (files.relativeData.starts_with("./")) files.relativeData.erase(0, 2);
        if (files.data.empty()) files.data = folder / files.relativeData;
    }
    // "modules/texts/ztext/name/" names the folder name (Windows moves no
    // folder onto the empty one its parent's creation would make of it).
    if (!files.data.empty() && !files.data.has_filename()) files.data = files.data.parent_path();
    // A dictionary's DataPath names its files' stem, not a folder.
    std::error_code ec;
    if (!fs::is_directory(files.data, ec)) files.data = files.data.parent_path();
    // Each file in mods.d is opened as a configuration. The first one holding a section of the
    // module's name is the one taken, in the directory's own order.
    for (const auto& entry : fs::directory_iterator(folder / "mods.d", ec)) {
        sword::SWConfig config(Utf8Name(entry.path()).c_str());
        if (config.getSections().find(std::string(module).c_str()) != config.getSections().end()) {
            files.conf = entry.path();
            break;
        }
    }
    return files;
}

// The module in staging opens and gives an entry where one is expected.
InstallError CheckStagedModule(const fs::path& staging, std::string_view module) {
    // A ModuleManager is used so that a misnamed index driver is corrected here as it would be
    // when installed. The one entry read at the key's starting position opens the data files; its
    // text is not examined.
    ModuleManager manager({Utf8Name(staging) + "/"});
    sword::SWModule* m = manager.getModule(std::string(module).c_str());
    if (!m) return "The downloaded module \"" + std::string(module) + "\" cannot be opened: its configuration is missing or names an unknown format.";
    std::unique_ptr<sword::SWKey> key(m->createKey());
    m->setKey(*key);
    (void)m->getRawEntry();
    return {};
}

// The order is: read the staged paths and close that manager, remove the older copy, move the
// data, then the configuration.
InstallError MoveIn(const fs::path& staging, std::string_view module) {
    const std::string user = UserModuleFolder();
    // Set before the SWMgr below is made, for the reason UseLibraryLocales gives.
    UseLibraryLocales();
    ModuleFiles from;
    {
        // Closed before the files move: Windows moves no folder with a file
        // open in it.
        sword::SWMgr stagingManager((Utf8Name(staging) + "/").c_str(), true, nullptr, false, false);
        from = FilesOf(staging, stagingManager, module);
    }
    if (from.conf.empty()) return "The downloaded module has no configuration file.";
    // An older copy in the user's folder makes room.
    if (const InstallError e = RemoveModule(module); !e.empty() && FindModule(module) && FindModule(module)->inUserFolder)
        return e;
    std::error_code ec;
    fs::create_directories(NativePath(user) / "mods.d", ec);
    // The target mirrors the staged layout: staging/modules/texts/ztext/name goes to
    // user/modules/texts/ztext/name.
    if (!from.relativeData.empty() && fs::exists(from.data, ec)) {
        const fs::path dataTarget = NativePath(user) / from.data.lexically_relative(staging);
        fs::create_directories(dataTarget.parent_path(), ec);
        if (!MoveFolder(from.data, dataTarget)) return "The module's files cannot be moved into " + user + ".";
    }
    // The configuration last: with it the module is there.
    fs::rename(from.conf, NativePath(user) / "mods.d" / from.conf.filename(), ec);
    if (ec) return "The module's configuration cannot be moved into " + user + ": " + ec.message() + ".";
    return {};
}

// True once any action has written InstallMgr.conf. Until then, nothing has been fetched into it.
bool HasInstallConfiguration() {
    std::error_code ec;
    const std::string folder = InstallFolder();
    return !folder.empty() && fs::exists(NativePath(folder) / "InstallMgr.conf", ec);
}

}  // namespace

std::vector<Repository> Repositories() {
    std::vector<Repository> repositories;
    // Before the first action the configuration is not written: the public
    // repository it will hold is shown.
    if (!HasInstallConfiguration()) {
        // Taking the host between the two bars and the folder after the second gives the address
        // the written configuration will produce.
        const std::string_view line = PublicRepositoryLine;
        const auto bar = line.find('|');
        const auto bar2 = line.find('|', bar + 1);
        repositories.push_back({std::string(PublicRepositoryName),
                                "https://" + std::string(line.substr(bar + 1, bar2 - bar - 1)) +
                                    std::string(line.substr(bar2 + 1)),
                                false});
        return repositories;
    }
    // Reads every source in the written configuration, in the order of the manager's map, each
    // with whether its list has been fetched.
    Installer manager(InstallFolder(), nullptr);
    for (const auto& [name, source] : manager.sources) {
        repositories.push_back({name.c_str(), AddressOf(*source), HasRefreshedList(*source)});
    }
    return repositories;
}

InstallError AddRepository(std::string_view name, std::string_view address) {
    // These characters would break the stored "name|host|folder" entry or its configuration line.
    if (name.empty() || name.find_first_of("|[]=\n\r") != std::string_view::npos)
        return "A repository name may not be empty or hold | [ ] = or a line break.";
    std::string type;
    std::string_view rest = address;
    if (rest.starts_with("https://")) type = "HTTPS", rest.remove_prefix(8);
    else if (rest.starts_with("http://")) type = "HTTP", rest.remove_prefix(7);
    else if (rest.starts_with("ftp://")) type = "FTP", rest.remove_prefix(6);
    else return "A repository address begins with http://, https:// or ftp://.";
#ifdef _WIN32
    if (type == "FTP") return "FTP repositories cannot be reached from Windows: use the repository's https:// address.";
#endif
    const auto slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    const std::string folder = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    // Bars, line breaks and spaces are refused anywhere in the address, not only in the host.
    if (host.empty() || rest.find_first_of("|\n\r ") != std::string_view::npos) return "The address names no host.";
    if (InstallError e = PrepareInstallFolder(); !e.empty()) return e;
    Installer manager(InstallFolder(), nullptr);
    // Names must be unique, since sources are looked up by name.
    if (FindSource(manager, name)) return "There is a repository named \"" + std::string(name) + "\" already.";
    // Stored under a key like "HTTPSSource" and saved at once. Each later call builds a new
    // Installer, which reads it.
    manager.installConf->getSection("Sources").insert(sword::ConfigEntMap::value_type(
        (type + "Source").c_str(), (std::string(name) + "|" + std::string(host) + "|" + folder).c_str()));
    manager.installConf->save();
    return {};
}

// The install manager at work on a repository the user named, reporting
// its progress; error set when the repository is not there.
struct Transfer {
    // Member order matters: error runs PrepareInstallFolder, so the configuration exists before
    // manager reads it, and reporter is built before manager receives its address. On error,
    // source stays null.
    Transfer(std::string_view repository, const InstallProgress& progress, const std::atomic<bool>& cancel)
        : error(PrepareInstallFolder()), reporter(progress, cancel), manager(InstallFolder(), &reporter) {
        reporter.SetManager(&manager);
        if (!error.empty()) return;
        source = FindSource(manager, repository);
        if (!source) error = "There is no repository named \"" + std::string(repository) + "\".";
    }
    InstallError error;
    Reporter reporter;
    Installer manager;
    sword::InstallSource* source = nullptr;
};

InstallError RefreshRepository(std::string_view repository, const InstallProgress& progress,
                               const std::atomic<bool>& cancel) {
    Transfer transfer(repository, progress, cancel);
    if (!transfer.error.empty()) return transfer.error;
    Installer& manager = transfer.manager;
    sword::InstallSource* source = transfer.source;
    // A nonzero code or a cancel both discard what was fetched, so HasRefreshedList reports false.
    const int code = manager.refreshRemoteSource(source);
    if (code != 0 || cancel) {
        // A list half fetched is no list.
        RemoveQuietly(NativePath(source->localShadow.c_str()) / "mods.d");
        return TransferError(code, cancel, "Refreshing " + std::string(repository));
    }
    // What came back must be module configurations the library can read.
    if (!HasRefreshedList(*source) || RepositoryModules(repository).empty()) {
        RemoveQuietly(NativePath(source->localShadow.c_str()) / "mods.d");
        return "The repository " + std::string(repository) + " at " + AddressOf(*source) +
               " did not answer with a list of modules: is the address right?";
    }
    return {};
}

// The result is empty when there is no configuration, no such repository or no fetched list.
// Versification and folder are left unset.
std::vector<ModuleInfo> RepositoryModules(std::string_view repository) {
    std::vector<ModuleInfo> modules;
    if (!HasInstallConfiguration()) return modules;
    Installer manager(InstallFolder(), nullptr);
    sword::InstallSource* source = FindSource(manager, repository);
    if (!source || !HasRefreshedList(*source)) return modules;
    ModuleManager list({std::string(source->localShadow.c_str()) + "/"});
    for (const auto& [name, m] : list.getModules()) {
        if (!m) continue;
        ModuleInfo info;
        info.name = name.c_str();
        info.description = m->getDescription() ? m->getDescription() : "";
        const std::string type = m->getType() ? m->getType() : "";
        // Kinds come from the type the library reports; any other type becomes Other.
        info.kind = type == "Biblical Texts"            ? ModuleKind::Bible
                    : type == "Commentaries"            ? ModuleKind::Commentary
                    : type == "Lexicons / Dictionaries" ? ModuleKind::Dictionary
                                                        : ModuleKind::Other;
        info.language = m->getLanguage() ? m->getLanguage() : "";
        const char* version = m->getConfigEntry("Version");
        info.version = version ? version : "";
        const char* licence = m->getConfigEntry("DistributionLicense");
        info.licence = licence ? licence : "";
        modules.push_back(std::move(info));
    }
    return modules;
}

InstallError InstallModule(std::string_view repository, std::string_view module, const InstallProgress& progress,
                           const std::atomic<bool>& cancel) {
    Transfer transfer(repository, progress, cancel);
    if (!transfer.error.empty()) return transfer.error;
    Installer& manager = transfer.manager;
    sword::InstallSource* source = transfer.source;
    // Installing needs the fetched list: source->getMgr() looks the module up in it.
    if (!HasRefreshedList(*source)) return "Refresh the repository " + std::string(repository) + " first.";
    if (!source->getMgr()->getModule(std::string(module).c_str()))
        return "The repository " + std::string(repository) + " offers no module named \"" + std::string(module) + "\".";

    // Staged inside the user's module folder under a random dot-named folder, so nothing is in
    // mods.d until MoveIn.
    const fs::path staging = NativePath(UserModuleFolder()) / UniqueName(".quillmere-install-");
    std::error_code ec;
    fs::create_directories(staging / "mods.d", ec);
    if (ec) return "The folder " + Utf8Name(staging) + " cannot be made: " + ec.message() + ".";
    InstallError error;
    {
        // Scoped so this manager is destroyed before the staged module is opened and moved.
        sword::SWMgr destination((Utf8Name(staging) + "/").c_str(), true, nullptr, false, false);
        const int code = manager.installModule(&destination, nullptr, std::string(module).c_str(), source);
        // A cancel counts even when the library returned 0.
        if (code != 0 || cancel) error = TransferError(code, cancel, "Installing " + std::string(module));
    }
    if (error.empty()) error = CheckStagedModule(staging, module);
    if (error.empty()) error = MoveIn(staging, module);
    // Staging is removed and modules are reloaded whether the install succeeded or not.
    RemoveQuietly(staging);
    ReloadModules();
    return error;
}

// Only the user's module folder is touched. The configuration goes first; the data is deleted only
// when it lies inside the user's modules/.
InstallError RemoveModule(std::string_view module) {
    const std::string user = UserModuleFolder();
    if (user.empty()) return "There is no home folder.";
    const fs::path folder = NativePath(user);
    std::error_code ec;
    if (!fs::is_directory(folder / "mods.d", ec)) return "\"" + std::string(module) + "\" is not installed in " + user + ".";
    ModuleFiles files;
    UseLibraryLocales();
    {
        sword::SWMgr manager(user.c_str(), true, nullptr, false, false);
        files = FilesOf(folder, manager, module);
    }
    if (files.conf.empty()) return "\"" + std::string(module) + "\" is not installed in " + user + ".";
    // The configuration first: without it the module is gone.
    fs::remove(files.conf, ec);
    if (ec) return "The module's configuration cannot be removed: " + ec.message() + ".";
    // weakly_canonical resolves symlinks and ".." on both paths, so the comparison below sees
    // where the data really lies.
    const fs::path data = fs::weakly_canonical(files.data, ec);
    const fs::path root = fs::weakly_canonical(folder / "modules", ec);
    // Only a folder inside the user's modules/ is removed.
    const fs::path inside = data.lexically_relative(root);
    // For example, "modules/texts/ztext/name" under the root is removed. The root itself gives "."
    // and anything outside it begins with "..", and neither is removed.
    if (!files.relativeData.empty() && !data.empty() && !inside.empty() && *inside.begin() != ".." &&
        inside != ".")
        RemoveQuietly(data);
    // The module lists are reloaded, so views see the removal.
    ReloadModules();
    return {};
}

}  // namespace quillmere
