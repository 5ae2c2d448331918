// Runs quillmere-query as a child with an argument vector (no shell, so any
// bytes and any length up to the kernel's limits pass unchanged) and reports
// its exit, its output and its peak memory.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/FileNames.h"
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32

// Windows hands a program one command line, which it splits by these
// rules: each argument in quotes, a quote inside escaped, backslashes
// before a quote doubled. Arguments are UTF-8 (as the tool reads them).
inline std::wstring CommandLineArgument(const std::string& utf8) {
    const std::wstring arg = NativePath(utf8).native();
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the tool with standard input read from inputFile (none: empty), its
// output caught in files of the test's own.
inline ToolRun RunToolWithInputFile(const std::vector<std::string>& args, const std::string& inputFile) {
    ToolRun r;
    static int runs = 0;
    const std::filesystem::path folder = std::filesystem::path(QUILLMERE_TEST_TMP) / "tool-runs";
    std::filesystem::create_directories(folder);
    const std::string stem = std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++runs);
    const std::filesystem::path outPath = folder / (stem + ".out");
    const std::filesystem::path errPath = folder / (stem + ".err");

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    auto open = [&](const std::wstring& name, bool write) {
        return ::CreateFileW(name.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE in = open(inputFile.empty() ? std::wstring(L"NUL") : NativePath(inputFile).wstring(), false);
    HANDLE out = open(outPath.wstring(), true);
    HANDLE err = open(errPath.wstring(), true);
    std::wstring command = CommandLineArgument(QUILLMERE_QUERY_TOOL);
    for (const std::string& a : args) command += L" " + CommandLineArgument(a);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const bool started = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                         ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                          &startup, &process);
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code)) r.status = static_cast<int>(code);
        PROCESS_MEMORY_COUNTERS memory{};
        if (::GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
            r.maxResidentKiB = static_cast<long>(memory.PeakWorkingSetSize / 1024);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    r.out = FileText(outPath);
    r.err = FileText(errPath);
    std::error_code ec;
    std::filesystem::remove(outPath, ec);
    std::filesystem::remove(errPath, ec);
    return r;
}

inline ToolRun RunTool(const std::vector<std::string>& args) { return RunToolWithInputFile(args, ""); }

// The longest command line Windows passes to a program, in characters.
inline constexpr std::size_t MaxCommandLine = 32767;

#else

// Reads a descriptor to its end.
inline std::string ReadAll(int fd) {
    std::string s;
    std::array<char, 65536> buf;
    ssize_t n;
    while ((n = ::read(fd, buf.data(), buf.size())) > 0) s.append(buf.data(), static_cast<std::size_t>(n));
    return s;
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

#endif

}  // namespace quillmere::test
