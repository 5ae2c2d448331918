#include "platform/FileNames.h"

#include <sys/stat.h>

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace quillmere {

#ifdef _WIN32

std::filesystem::path NativePath(std::string_view utf8) {
    try {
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
    return std::filesystem::remove(native, ec) && !ec;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
#ifdef _WIN32
    const std::filesystem::path native = NativePath(path);
    if (native.empty()) return std::nullopt;
    std::FILE* file = ::_wfopen(native.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (!file) return std::nullopt;
    std::string text;
    char buffer[16384];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return text;
}

}  // namespace quillmere
