/*
 * Gives the settings the platform pieces they need: splitting paths, testing that a file exists,
 * finding the per-user settings folder and replacing a file whole. A Windows branch and a POSIX
 * branch are chosen at compile time. ProcessSettingsEnvironment gathers the process's values into
 * a SettingsEnvironment, and IsInsideSystemProgramFolder and UserSettingsFolder work only from
 * that record. ReplaceFileContents writes the bytes to the path given by ReplacementFilePath and
 * renames that file over the target, so the target is replaced only by a fully written file. On
 * POSIX its system calls go through the file-level table, which UseFileReplaceCalls swaps.
 */
#include "settings/Paths.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"

#ifdef _WIN32
#include <fstream>

#include "platform/KnownFolders.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

#ifndef QUILLMERE_INSTALL_PREFIX
// Without a configured prefix, the third folder in the POSIX IsInsideSystemProgramFolder becomes
// "" through AsFolder, and it then matches nothing.
#define QUILLMERE_INSTALL_PREFIX ""
#endif

namespace quillmere {

namespace {

#ifdef _WIN32
constexpr std::string_view Separators = "\\/";
#else
constexpr std::string_view Separators = "/";
#endif

}  // namespace

// "/home/me/a.cfg" gives "/home/me/", and a bare "a.cfg" gives "".
std::string DirectoryPart(std::string_view path) {
    const std::size_t last = path.find_last_of(Separators);
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(0, last + 1));
}

// A bare name with no separator gives "" rather than the name itself, and "/etc/x/" gives "" as
// well.
std::string FileNamePart(std::string_view path) {
    const std::size_t last = path.find_last_of(Separators);
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(last + 1));
}

// The error_code overload turns a missing or unreachable path into false instead of throwing.
bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(NativePath(path), ec);
}

#ifdef _WIN32

namespace {

// Windows compares folder names without case and takes '/' for '\'.
std::string Comparable(std::string_view path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '/') c = '\\';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// A file that is there is replaced only when it is a plain file that is
// not marked read-only.
bool MayReplace(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing target may be created, but a status error or anything other than a regular file
    // refuses the save; after that, the owner-write bit decides.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (ec || status.type() != std::filesystem::file_type::regular) return false;
    return (status.permissions() & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

}  // namespace

SettingsEnvironment ProcessSettingsEnvironment() {
    SettingsEnvironment env;
    env.appData = RoamingAppDataFolder();
    env.programFolders = InstalledProgramFolders();
    return env;
}

bool IsInsideSystemProgramFolder(std::string_view programDir, const SettingsEnvironment& env) {
    const std::string dir = Comparable(programDir);
    for (const std::string& folder : env.programFolders) {
        std::string f = Comparable(folder);
        while (!f.empty() && f.back() == '\\') f.pop_back();
        // A drive's root would take in every program on it.
        if (f.empty() || f.back() == ':') continue;
        // Appending the separator keeps "c:\program files2\x" from counting as inside "c:\program
        // files".
        if (dir.starts_with(f + '\\')) return true;
    }
    return false;
}

std::string UserSettingsFolder(const SettingsEnvironment& env) {
    std::string base = env.appData;
    while (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.pop_back();
    if (base.empty()) return {};
    return base + "\\Quillmere\\";
}

bool CreateFolder(const std::string& path) {
    const std::filesystem::path folder = NativePath(path);
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by looking for a folder afterwards, so a folder that already existed also
    // gives true.
    return std::filesystem::is_directory(folder, ec);
}

// The temporary sits in the target's own folder, so the rename stays on one volume.
std::string ReplacementFilePath(const std::string& path) { return path + ".new"; }

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target = NativePath(path);
    const std::filesystem::path temporary = NativePath(ReplacementFilePath(path));
    if (target.empty() || temporary.empty() || !MayReplace(target)) return false;
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        out.close();
        // The stream state covers both the write and the close; on failure no temporary is left
        // behind.
        if (!out) {
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    // rename replaces an existing target. If it fails, the temporary is removed and the original
    // stays untouched.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return !ec;
}

#else

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "", which the callers treat as unset.
    return value ? std::string(value) : std::string();
}

// "dir" and "dir/" both become "dir/"; "" and "/" (which would take in
// every program) become "".
std::string AsFolder(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    if (path.empty()) return {};
    return std::string(path) + '/';
}

// Only a leading '/' counts, so a relative XDG_CONFIG_HOME such as "cfg" is passed over in favour
// of $HOME.
bool IsAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string HomeFromPasswordDatabase() {
    // The entry's strings live in this buffer. Any nonzero result from getpwuid_r, including a
    // buffer that is too small, gives "".
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

// The lambdas adapt open's variadic mode and write's ssize_t result to the fixed signatures in
// FileReplaceCalls.
const FileReplaceCalls SystemCalls{
    [](const char* path, int flags, unsigned mode) { return ::open(path, flags, static_cast<mode_t>(mode)); },
    [](int fd, const void* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); },
    ::fsync,
    ::close,
    ::rename,
};

// The table in use: WriteAll and ReplaceFileContents call through it, and UseFileReplaceCalls
// swaps it.
FileReplaceCalls calls = SystemCalls;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const long written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A write cut off by a signal is retried. A short write loops over the rest, so 10
            // bytes written out of 25 leaves 15 to go.
            if (errno == EINTR) continue;
            return false;
        }
        // Nothing written and no error: the file takes no more (a full
        // device may say so); trying again would never end.
        if (written == 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The new file keeps the access rights of the file it replaces.
void CopyAccessRights(const std::string& from, int fd) {
    struct stat old {};
    // Only the permission bits of a regular old file are copied. If fchmod fails, the file keeps
    // the mode it got from open.
    if (::stat(from.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(fd, old.st_mode & 07777);
    }
}

// A settings file that is a link to a file elsewhere stays a link: the
// file it points to is the one replaced.
std::string LinkTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::path(path), ec)) return path;
    // weakly_canonical resolves the links along the path; if that fails, the link's own path is
    // used.
    const std::filesystem::path target = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
    return ec ? path : target.string();
}

// A file that is there is replaced only when it is a plain file this user
// may write: a settings file made read-only, or a pipe or device standing
// in its place, is left alone.
bool MayReplace(const std::string& path) {
    struct stat info {};
    // A failed stat allows the save only when the file is missing; access checks this user's right
    // to write.
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode) && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

SettingsEnvironment ProcessSettingsEnvironment() {
    SettingsEnvironment env;
    env.xdgConfigHome = EnvironmentValue("XDG_CONFIG_HOME");
    env.home = EnvironmentValue("HOME");
    if (env.home.empty()) env.home = HomeFromPasswordDatabase();
    env.installPrefix = QUILLMERE_INSTALL_PREFIX;
    return env;
}

bool IsInsideSystemProgramFolder(std::string_view programDir, const SettingsEnvironment& env) {
    const std::array<std::string, 3> folders{"/usr/", "/opt/", AsFolder(env.installPrefix)};
    for (const std::string& folder : folders) {
        if (!folder.empty() && programDir.starts_with(folder)) return true;
    }
    return false;
}

std::string UserSettingsFolder(const SettingsEnvironment& env) {
    // An absolute XDG_CONFIG_HOME wins. Otherwise, HOME="/home/me" gives
    // "/home/me/.config/quillmere/".
    std::string base = AsFolder(env.xdgConfigHome);
    if (!IsAbsolute(base)) {
        const std::string home = AsFolder(env.home);
        if (home.empty()) return {};
        base = home + ".config/";
    }
    return base + "quillmere/";
}

bool CreateFolder(const std::string& path) {
    struct stat info {};
    if (path.empty()) return false;
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // The parent is taken after trailing slashes are stripped, so "/a/b/" gives "/a/". The
    // recursion ends at the first folder that stat finds, at "/" at the latest.
    const std::string parent = DirectoryPart(std::string_view(path).substr(0, path.find_last_not_of('/') + 1));
    if (!parent.empty() && parent != path && !CreateFolder(parent)) return false;
    // Mode 0700, further narrowed by the umask, keeps new folders to the user. EEXIST with a
    // folder in place covers another creator getting there first.
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ReplacementFilePath(const std::string& path) {
    // The process id in the name keeps two running instances from writing to the same temporary.
    return path + ".new-" + std::to_string(static_cast<long>(::getpid()));
}

const FileReplaceCalls& RealFileReplaceCalls() { return SystemCalls; }

// Returns the old table so that a test can put it back afterwards.
FileReplaceCalls UseFileReplaceCalls(const FileReplaceCalls& replacement) {
    const FileReplaceCalls before = calls;
    calls = replacement;
    return before;
}

bool ReplaceFileContents(const std::string& linkOrPath, std::string_view bytes) {
    const std::string path = LinkTarget(linkOrPath);
    if (!MayReplace(path)) return false;
    const std::string temporary = ReplacementFilePath(path);
    // O_NOFOLLOW refuses a link lying at the temporary's name. Mode 0666 is narrowed by the umask
    // and then by CopyAccessRights.
    const int fd = calls.open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    CopyAccessRights(path, fd);
    bool ok = WriteAll(fd, bytes);
    // fsync runs before rename so the renamed file's bytes are on disk. close runs even after a
    // failed write, so the descriptor is always released.
    ok = ok && calls.fsync(fd) == 0;
    ok = (calls.close(fd) == 0) && ok;
    ok = ok && calls.rename(temporary.c_str(), path.c_str()) == 0;
    // Any failure removes the temporary, and the target has not been touched by then.
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

#endif

}  // namespace quillmere
