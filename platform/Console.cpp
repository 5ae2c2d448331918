/*
 * Gives the program its arguments as UTF-8 and writes to the standard streams through C stdio;
 * only Windows needs work here, reading the wide command line and switching the streams to binary
 * mode.
 */
#include "platform/Console.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>

#include "platform/FileNames.h"
#endif

namespace quillmere {

#ifdef _WIN32

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    // When the wide command line cannot be split, argv is returned as given, in the system's code
    // page.
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8Name(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

void UseBinaryStandardStreams() {
    // Bytes still buffered are flushed first, so they leave in the mode they were written under.
    std::fflush(stdout);
    std::fflush(stderr);
    (void)::_setmode(::_fileno(stdout), _O_BINARY);
    (void)::_setmode(::_fileno(stderr), _O_BINARY);
    (void)::_setmode(::_fileno(stdin), _O_BINARY);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

void UseBinaryStandardStreams() {}

#endif

namespace {

void Write(std::FILE* stream, std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces)
        if (!piece.empty()) std::fwrite(piece.data(), 1, piece.size(), stream);
}

}  // namespace

void WriteOut(std::initializer_list<std::string_view> pieces) { Write(stdout, pieces); }

void WriteError(std::initializer_list<std::string_view> pieces) {
    // Flushed at each call so a message shows at once; standard output stays buffered.
    Write(stderr, pieces);
    std::fflush(stderr);
}

bool StandardOutputGood() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace quillmere
