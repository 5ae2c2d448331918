// Every test program starts without the user's or the system's modules:
// the module library reads $SWORD_PATH (an empty folder here) and the
// home folder's modules (a home of the tests' own). Tests of modules name
// their own folders (tests/modules/ModuleFixture.h).
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

struct HermeticModules {
    HermeticModules() {
#ifndef _WIN32  // the Windows program is built without the module library
        const std::string root = std::string(QUILLMERE_TEST_TMP) + "/hermetic";
        std::error_code ec;
        std::filesystem::create_directories(root + "/no-modules", ec);
        std::filesystem::create_directories(root + "/home", ec);
        ::setenv("SWORD_PATH", (root + "/no-modules").c_str(), 1);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::unsetenv("XDG_CACHE_HOME");
#endif
    }
};

const HermeticModules hermetic;

}  // namespace
