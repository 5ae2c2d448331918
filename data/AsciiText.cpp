/*
 * Applies the byte-wise ASCII case rules to whole texts: a letter test, lower-casing in place or
 * into a copy, and splitting into lower-cased words.
 */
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

std::vector<std::string> AsciiLowerWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // Only space, tab and line feed separate words, so a carriage return stays inside a word:
        // "a\r\nb" gives "a\r" and "b".
        if (c == ' ' || c == '\t' || c == '\n') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += AsciiLowerChar(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace quillmere
