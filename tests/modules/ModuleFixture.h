// Module folders for tests: made in the build's test folder from the
// modules Debian installs (their configurations copied, their data linked),
// and the module library pointed at them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modules/Modules.h"

namespace quillmere::test {

namespace fs = std::filesystem;

inline const std::string SystemModules = "/usr/share/sword/";

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The value of key in a configuration text.
inline std::string ConfValue(const std::string& conf, const std::string& key) {
    std::istringstream in(conf);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return {};
}

inline bool SystemHas(const std::string& conf) { return fs::exists(SystemModules + "mods.d/" + conf); }

// A fresh folder of the running test under the build's test folder (the
// tests run side by side).
inline fs::path FreshFolder(const std::string& name) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(QUILLMERE_TEST_TMP) / "modules" / name /
                            (test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("-"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// folder/mods.d/<conf> copied from the system's, its data linked (or,
// with copyData, copied).
inline void AddSystemModule(const fs::path& folder, const std::string& conf, bool copyData = false) {
    const std::string text = ReadText(SystemModules + "mods.d/" + conf);
    WriteText(folder / "mods.d" / conf, text);
    std::string data = ConfValue(text, "DataPath");
    if (data.starts_with("./")) data.erase(0, 2);
    fs::path from = fs::path(SystemModules) / data;
    fs::path to = folder / data;
    if (!fs::is_directory(from)) {  // a dictionary names its files' stem
        from = from.parent_path();
        to = to.parent_path();
    }
    if (to.filename().empty()) to = to.parent_path(), from = from.parent_path();
    fs::create_directories(to.parent_path());
    if (copyData)
        fs::copy(from, to, fs::copy_options::recursive);
    else
        fs::create_directory_symlink(from, to);
}

// The library reads these folders from now on: modules (as $SWORD_PATH)
// and home (as $HOME).
inline void UseModuleFolders(const fs::path& modules, const fs::path& home) {
    fs::create_directories(modules);
    fs::create_directories(home);
    ::setenv("SWORD_PATH", modules.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CACHE_HOME");
    ReloadModules();
}

// Skips the test on a machine without the modules (the set-up command
// installs them).
#define QUILLMERE_NEEDS_MODULES(...)                                                          \
    for (const char* conf : {__VA_ARGS__})                                                    \
        if (!::quillmere::test::SystemHas(conf)) GTEST_SKIP() << "module not installed: " << conf

}  // namespace quillmere::test
