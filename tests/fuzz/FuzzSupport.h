// What the fuzz targets share: the input as text, a stop that libFuzzer
// reports as a finding, and a file of this process for the targets that
// read files.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "session/Dispatcher.h"
#include "render/Page.h"
#include "tests/DispatchSupport.h"

namespace quillmere::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: printed, then the process stops so that libFuzzer keeps
// the input.
[[noreturn]] inline void Finding(const char* what, std::string_view input) {
    std::fprintf(stderr, "finding: %s\ninput (%zu bytes): %.*s\n", what, input.size(),
                 static_cast<int>(std::min<std::size_t>(input.size(), 300)), input.data());
    std::abort();
}

// Splits the input at its first byte 0 (or keeps it whole as the first part).
inline std::pair<std::string_view, std::string_view> SplitAtZero(std::string_view input) {
    const std::size_t zero = input.find('\0');
    if (zero == std::string_view::npos) return {input, {}};
    return {input.substr(0, zero), input.substr(zero + 1)};
}

// A file of this process holding the input, for the readers of files.
inline const std::string& InputFile(std::string_view input) {
    static const std::string path = "/tmp/quillmere-fuzz-" + std::to_string(::getpid());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(input.data(), static_cast<std::streamsize>(input.size()));
    return path;
}

}  // namespace quillmere::fuzz
