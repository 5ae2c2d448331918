// Folders of the tests' own, database files made by hand (an older schema,
// damaged bytes), and child processes that act on a database while the
// test watches: killed at a random moment, or in a namespace of their own
// where a small tmpfs or a read-only mount stands in for a full or
// read-only disk.
#pragma once

#include <sqlite3.h>
#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "personal/Passages.h"
#include "personal/PersonalStore.h"

namespace quillmere::test {

inline std::string StoreFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(QUILLMERE_TEST_TMP) / "personal" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Passage P(const char* reference) { return PassageOfReference(reference).value(); }

// Runs SQL on a file directly, as an older program (or a test) would.
inline bool RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

#ifndef _WIN32
// Runs work in a child process and returns its exit status (-1: killed).
inline int InChild(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(work());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Status of a child that could not make its own mount namespace.
inline constexpr int NoNamespace = 77;

// In a child: a mount namespace of its own (a user namespace first where
// the test runs without root), so the mounts go with the child.
inline bool OwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

#endif

}  // namespace quillmere::test
