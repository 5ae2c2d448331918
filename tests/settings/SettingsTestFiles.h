// Files for the settings tests: a fresh folder per test under the build
// tree, and whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere::testfiles {

// QUILLMERE_TEST_TMP/settings/<suite>.<test>/, emptied; ends with '/'.
inline std::string FreshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path folder = std::filesystem::path(QUILLMERE_TEST_TMP) / "settings" / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs body as an ordinary user, since root may read and write any file:
// directly when we are one, otherwise in a child process that gives up
// root for the user "nobody". The folders body uses must be open to it.
inline void AsOrdinaryUser(const std::function<void()>& body) {
#ifdef _WIN32
    // Windows' file rights are no user's privilege to step over.
    body();
#else
    if (::geteuid() != 0) {
        body();
        return;
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        constexpr uid_t Nobody = 65534;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
        body();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as an ordinary user failed (see above)";
#endif
}

// Opens a test folder to every user (for AsOrdinaryUser); Windows' folders
// of a test are open to the one user already.
inline void OpenToEveryone([[maybe_unused]] const std::string& folder) {
#ifndef _WIN32
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
#endif
}

}  // namespace quillmere::testfiles
