// File names as the program keeps them (UTF-8 text) and as the system
// takes them: on Linux the same bytes, on Windows wide characters, so a
// folder named in any script opens (the narrow calls would take the
// system's code page instead).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The system's path for a UTF-8 name. On Windows a name that is not UTF-8
// gives an empty path, which names no file.
std::filesystem::path NativePath(std::string_view utf8);

// The UTF-8 name of a system path.
std::string Utf8Name(const std::filesystem::path& path);

// Renames or removes a file by its UTF-8 name (true on success). A rename
// replaces a file that is already at the new name, on Windows too.
bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

// The whole of a file given by its UTF-8 name, through the C library (no C++
// stream, whose locales cost a program's start); nothing when it cannot be
// opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Moves a folder to a new name on the same drive, where nothing is yet
// (true on success). std::filesystem::rename cannot move a folder on
// Windows: it asks the system to replace the target, which it does for
// files only.
bool MoveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace quillmere

namespace quillmere {

// The names (not paths) of the entries of a folder given by its UTF-8
// name, "." and ".." left out; empty when it cannot be read.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// The time a file was last written, in seconds since 1970; nothing when
// there is no such file.
std::optional<std::int64_t> LastWriteTime(const std::string& path);

// The broken-down UTC time of a moment (gmtime_r, gmtime_s).
std::tm UtcTime(std::time_t moment);

}  // namespace quillmere
