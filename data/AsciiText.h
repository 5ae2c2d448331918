// ASCII text helpers for every floor: the case and the classes of the bytes
// 'A'..'Z', 'a'..'z' and '0'..'9'. Every other byte (UTF-8 included) keeps
// its case and belongs to none of the classes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

constexpr bool IsAsciiUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiLowerLetter(c) || IsAsciiUpperLetter(c); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// At least one byte 'A'..'Z' or 'a'..'z'.
bool HasAsciiLetter(std::string_view text);

// 'A'..'Z' lower-cased; every other byte as it is.
constexpr char AsciiLowerChar(char c) { return IsAsciiUpperLetter(c) ? static_cast<char>(c + ('a' - 'A')) : c; }

// Lower-cases the bytes 'A'..'Z' only; every other byte stays as it is.
std::string AsciiLower(std::string_view text);
void AsciiLowerInPlace(std::string& text);

// The words of a text split at blanks (space, tab, line feed), each
// lower-cased as AsciiLower does; runs of blanks make no empty words.
std::vector<std::string> AsciiLowerWords(std::string_view text);

}  // namespace quillmere
