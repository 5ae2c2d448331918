#include "data/AsciiText.h"

#include <algorithm>

namespace quillmere {

bool HasAsciiLetter(std::string_view text) { return std::any_of(text.begin(), text.end(), IsAsciiLetter); }

void AsciiLowerInPlace(std::string& text) {
    for (char& c : text) c = AsciiLowerChar(c);
}

std::string AsciiLower(std::string_view text) {
    std::string s(text);
    AsciiLowerInPlace(s);
    return s;
}

}  // namespace quillmere
