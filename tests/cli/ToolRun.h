// Runs quillmere-query as a child with an argument vector (no shell, so any
// bytes and any length up to the kernel's limits pass unchanged) and reports
// its exit, its output and its peak memory.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace quillmere::test {

struct ToolRun {
    int status = -1;  // exit status; -1 when killed by a signal
    std::string out;
    std::string err;
    long maxResidentKiB = 0;
};

// The builds with sanitizers use far more memory than the program itself.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool MemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool MemoryIsMeasurable = false;
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif
#else
inline constexpr bool MemoryIsMeasurable = true;
#endif

// Reads a descriptor to its end.
inline std::string ReadAll(int fd) {
    std::string s;
    std::array<char, 65536> buf;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) s.append(buf.data(), static_cast<std::size_t>(n));
    return s;
}

// Long queries are split into arguments (the tool joins them with spaces):
// one argument may hold at most 128 KiB.
inline std::vector<std::string> QueryArguments(const std::string& query) {
    constexpr std::size_t piece = 100'000;
    std::vector<std::string> args;
    std::size_t start = 0;
    while (query.size() - start > piece) {
        std::size_t cut = query.rfind(' ', start + piece);
        if (cut == std::string::npos || cut <= start) {
            args.push_back(query.substr(start, piece));  // no blank to split at
            start += piece;
            continue;
        }
        args.push_back(query.substr(start, cut - start));
        start = cut + 1;
    }
    args.push_back(query.substr(start));
    return args;
}

inline ToolRun RunTool(const std::vector<std::string>& args) {
    ToolRun r;
    int out[2];
    int err[2];
    if (::pipe(out) != 0) return r;
    if (::pipe(err) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]);
        ::close(err[0]);
        std::vector<char*> argv;
        static std::string tool = QUILLMERE_QUERY_TOOL;
        argv.push_back(tool.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Standard error is small; standard output is read first.
    r.out = ReadAll(out[0]);
    r.err = ReadAll(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.maxResidentKiB = usage.ru_maxrss;
    return r;
}

}  // namespace quillmere::test
