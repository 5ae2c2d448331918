// Every test program starts without the user's or the system's modules:
// the module library reads $SWORD_PATH (an empty folder here) and the
// home folder's modules (a home of the tests' own; on Windows %APPDATA%).
// Tests of modules name their own folders (tests/modules/ModuleFixture.h).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct HermeticModules {
    HermeticModules() {
        const std::string root = std::string(QUILLMERE_TEST_TMP) + "/hermetic";
        std::error_code ec;
        std::filesystem::create_directories(root + "/no-modules", ec);
        std::filesystem::create_directories(root + "/home", ec);
#ifdef _WIN32
        // The build folder's path is ASCII.
        const auto set = [](const char* name, const std::string& value) {
            const std::wstring wideName(name, name + std::strlen(name));
            const std::wstring wideValue(value.begin(), value.end());
            ::_wputenv_s(wideName.c_str(), wideValue.c_str());
        };
        set("SWORD_PATH", root + "/no-modules");
        set("APPDATA", root + "/home");
#else
        ::setenv("SWORD_PATH", (root + "/no-modules").c_str(), 1);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::unsetenv("XDG_CACHE_HOME");
#endif
    }
};

const HermeticModules hermetic;

}  // namespace
