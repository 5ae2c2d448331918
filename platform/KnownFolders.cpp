/*
 * Finds where the running program lives, the folders Windows names for settings and installed
 * programs, and environment values, all given back as UTF-8. On Windows the known folders come
 * from the shell through KnownFolder, which adds a trailing backslash so callers can append names
 * directly. On Linux the program path comes from /proc/self/exe and values come straight from the
 * environment.
 */
#include "platform/KnownFolders.h"

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>

#include "platform/FileNames.h"
#else
#include <unistd.h>
#endif

#include <cstdlib>

namespace quillmere {

#ifdef _WIN32

namespace {

// Gives "" when the shell call fails or returns an empty path. KF_FLAG_DONT_VERIFY returns the
// path without checking that the folder exists.
std::string KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    std::string folder;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path) == S_OK && path && *path) {
        folder = Utf8Name(std::filesystem::path(path));
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
    }
    ::CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::string RunningProgramPath() {
    std::wstring buffer(1024, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        // A result equal to the buffer size means the path was cut short, so the buffer doubles
        // from 1024 up to 32768 characters and the call is repeated; past that, "" is returned.
        if (n < buffer.size()) {
            buffer.resize(n);
            return Utf8Name(std::filesystem::path(buffer));
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string RoamingAppDataFolder() { return KnownFolder(FOLDERID_RoamingAppData); }

std::string LocalAppDataFolder() { return KnownFolder(FOLDERID_LocalAppData); }

std::optional<std::string> EnvironmentVariable(const char* name) {
    const std::wstring wide = NativePath(name).wstring();
    const wchar_t* value = ::_wgetenv(wide.c_str());
    if (!value) return std::nullopt;
    return Utf8Name(std::filesystem::path(value));
}

std::vector<std::string> InstalledProgramFolders() {
    std::vector<std::string> folders;
    // The user's Programs folder is %LOCALAPPDATA%\Programs unless moved;
    // a system that does not name it (Wine) has it there.
    std::string user = KnownFolder(FOLDERID_UserProgramFiles);
    if (user.empty()) {
        const std::string local = KnownFolder(FOLDERID_LocalAppData);
        // local already ends with a backslash, so this gives ...\AppData\Local\Programs\, with the
        // same trailing separator as the other entries.
        if (!local.empty()) user = local + "Programs\\";
    }
    if (!user.empty()) folders.push_back(std::move(user));
    for (const KNOWNFOLDERID* id : {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86}) {
        std::string folder = KnownFolder(*id);
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

#else

std::string RunningProgramPath() {
    // Asked for by the settings' place and the module plugin's alike: read
    // once.
    static const std::string path = [] {
        std::string buffer(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (n <= 0) return std::string();
        // readlink writes no terminator and returns the length, so the string is cut to exactly n
        // bytes.
        buffer.resize(static_cast<std::size_t>(n));
        return buffer;
    }();
    return path;
}

std::optional<std::string> EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

#endif

}  // namespace quillmere
