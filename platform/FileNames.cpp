/*
 * Converts between the program's UTF-8 names and std::filesystem paths and runs the few file
 * operations the program needs on them. On Windows every name goes through NativePath to a wide
 * path, and an empty result means the name could not be converted, so each operation then fails at
 * once. On Linux the bytes pass unchanged and the POSIX calls are used directly. ReadWholeFile is
 * the one routine tuned for speed on Linux.
 */
#include "platform/FileNames.h"

#include <sys/stat.h>

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quillmere {

#ifdef _WIN32

std::filesystem::path NativePath(std::string_view utf8) {
    try {
        // Building the path from a u8string converts the UTF-8 to wide characters; invalid UTF-8
        // throws and lands in the catch.
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        // Bytes that are no UTF-8 name no file.
        return {};
    }
}

std::string Utf8Name(const std::filesystem::path& path) {
    try {
        const std::u8string name = path.u8string();
        return std::string(name.begin(), name.end());
    } catch (const std::exception&) {
        // A conversion that throws gives an empty name.
        return {};
    }
}

#else

std::filesystem::path NativePath(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::string Utf8Name(const std::filesystem::path& path) { return path.string(); }

#endif

#ifdef _WIN32

std::vector<std::string> FolderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    const std::filesystem::path native = NativePath(folder.empty() ? "." : folder);
    if (native.empty()) return names;
    std::error_code ec;
    // An error at any step ends the loop, keeping the names read so far; the iterator itself
    // leaves out "." and "..".
    for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(Utf8Name(it->path().filename()));
    return names;
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    const std::wstring native = NativePath(path).wstring();
    struct _stat64 info {};
    if (native.empty() || ::_wstat64(native.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

std::tm UtcTime(std::time_t moment) {
    std::tm parts{};
    ::gmtime_s(&parts, &moment);
    return parts;
}

#else

std::vector<std::string> FolderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

std::optional<std::int64_t> LastWriteTime(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_mtime);
}

std::tm UtcTime(std::time_t moment) {
    std::tm parts{};
    ::gmtime_r(&moment, &parts);
    return parts;
}

#endif

bool RenameFile(const std::string& from, const std::string& to) {
    const std::filesystem::path source = NativePath(from);
    const std::filesystem::path target = NativePath(to);
    if (source.empty() || target.empty()) return false;
    std::error_code ec;
    std::filesystem::rename(source, target, ec);
    return !ec;
}

bool MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    // Flags 0 give neither replacing nor copying, so the move fails when the target exists or lies
    // on another drive.
    return ::MoveFileExW(from.c_str(), to.c_str(), 0) != 0;
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return !ec;
#endif
}

bool RemoveFile(const std::string& path) {
    const std::filesystem::path native = NativePath(path);
    if (native.empty()) return false;
    std::error_code ec;
    // remove returns false when nothing was at the name, so a missing file also gives false.
    return std::filesystem::remove(native, ec) && !ec;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
#ifdef _WIN32
    const std::filesystem::path native = NativePath(path);
    if (native.empty()) return std::nullopt;
    std::FILE* file = ::_wfopen(native.c_str(), L"rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[16384];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // A read error after some data still gives nothing rather than a partial file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
#else
    // Straight into the string, sized from the file: this runs at the start
    // of every page (the settings, the module list), where a buffer of
    // stdio's and one on the stack would each cost the process fresh pages.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    struct stat info {};
    std::size_t expected = 4096;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        expected = static_cast<std::size_t>(info.st_size) + 1;  // + 1: the read that sees the end
    std::string text;
    std::size_t used = 0;
    for (;;) {
        // Files of no usable size (not regular, or a size of 0) start at 4096 bytes; each time the
        // string fills, its size doubles, which also covers a file that grew since fstat.
        if (used == text.size()) text.resize(used == 0 ? expected : used * 2);
        const ssize_t n = ::read(file, text.data() + used, text.size() - used);
        // A read interrupted by a signal is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(file);
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    ::close(file);
    text.resize(used);
    return text;
#endif
}

}  // namespace quillmere
