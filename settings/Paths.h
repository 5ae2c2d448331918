// The little the settings need from the platform: path pieces, whether a
// file exists, where a user's settings belong, and a file replaced whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The path up to and including its last separator; "" when it has none.
// On Windows '/' counts as a separator too.
std::string DirectoryPart(std::string_view path);
// The text after the last separator; "" when the path has no separator.
std::string FileNamePart(std::string_view path);

// An existing regular file (not a folder, not a device).
bool FileExists(const std::string& path);

// What decides where the settings file lies. Empty strings mean unset.
struct SettingsEnvironment {
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME
    std::string home;           // $HOME, else the user's home from the password database
    std::string installPrefix;  // the folder the program was built to be installed in
#ifdef _WIN32
    std::string appData;                      // the roaming application data folder (%APPDATA%)
    std::vector<std::string> programFolders;  // the per-user Programs folder, Program Files
#endif
};

// The environment of this process and the build's install prefix.
SettingsEnvironment ProcessSettingsEnvironment();

// True when programDir lies inside a folder that holds installed programs
// (/usr/, /opt/, or the install prefix). Compared as folders, with case:
// "/usr2/" and "/home/me/usr/" are not inside. On Windows the folders are
// the user's Programs folder and Program Files, compared without case and
// with either separator.
bool IsInsideSystemProgramFolder(std::string_view programDir, const SettingsEnvironment& env);

// The folder for this user's settings, ending with the separator:
// $XDG_CONFIG_HOME/quillmere/, or $HOME/.config/quillmere/ when
// XDG_CONFIG_HOME is unset, empty or not absolute. "" when neither is known.
// On Windows: %APPDATA%\Quillmere\.
std::string UserSettingsFolder(const SettingsEnvironment& env);

// Creates the folder and any missing parents (new ones readable by the user
// only). True when the folder exists afterwards.
bool CreateFolder(const std::string& path);

// Where ReplaceFileContents writes the new text before it takes the place
// of the old file.
std::string ReplacementFilePath(const std::string& path);

// Writes bytes to a new file beside path, flushes it to the disk and only
// then renames it over path. On any failure the old file is left as it was
// and the new one removed; returns false. A path that is there but is no
// plain file, or that this user may not write, is not replaced (false).
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

#ifndef _WIN32
// The system calls by which ReplaceFileContents writes and renames the new
// file, the real ones unless replaced: tests put a failing call in to walk
// a failure through every step of a save.
struct FileReplaceCalls {
    int (*open)(const char* path, int flags, unsigned mode);
    long (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
const FileReplaceCalls& RealFileReplaceCalls();
// Makes calls the ones in use and returns those used until now.
FileReplaceCalls UseFileReplaceCalls(const FileReplaceCalls& calls);
#endif

}  // namespace quillmere
