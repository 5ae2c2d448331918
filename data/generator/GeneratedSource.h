// What both table generators write with: string literals that every
// compiler takes, and output files rewritten only when their text changes
// (so that an unchanged table is not compiled again).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace quillmere::generator {

// A C++ string literal of s, in pieces; with asStringView, as the braced
// initialiser {"...", size} of a string_view.
inline void WriteLiteral(std::ostream& out, std::string_view s, bool asStringView = true) {
    // Literal pieces stay short so that every compiler takes them.
    constexpr std::size_t Piece = 2000;
    if (asStringView) out << '{';
    out << '"';
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i > 0 && i % Piece == 0) out << "\"\n\"";
        const char c = s[i];
        if (c == '"' || c == '\\') out << '\\';
        if (c == '?') {
            out << "\\?";
            continue;
        }
        out << c;
    }
    out << '"';
    if (asStringView) out << ", " << s.size() << "}";
}

// Writes the file through a temporary one; a file that already holds the
// content keeps its timestamp. A file that cannot be written stops the
// generator with "file:0: cannot write: output folder".
inline void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    {
        std::ifstream old(path, std::ios::binary);
        if (old) {
            std::stringstream ss;
            ss << old.rdbuf();
            if (ss.str() == content) return;  // unchanged: keep the timestamp
        }
    }
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << content;
        if (!out) {
            std::cerr << tmp << ":0: cannot write: output folder\n";
            std::exit(1);
        }
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace quillmere::generator
