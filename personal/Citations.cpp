/*
 * Finds Bible references in free text: a book name of up to three words, then a space and a
 * chapter number. CitedPassages walks the text one position at a time and asks ReferenceLengthAt
 * for a match there. It jumps past each match, so references never overlap.
 */
#include "personal/Citations.h"

#include "personal/Passages.h"
#include "refs/BookNames.h"
#include "refs/References.h"

namespace quillmere {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::size_t ReferenceLengthAt(std::string_view text, std::size_t at) {
    // A match may not start inside a word or number, such as the "ohn 3" within "John 3".
    if (at > 0 && (IsLetter(text[at - 1]) || IsDigit(text[at - 1]))) return 0;
    std::size_t end = at;
    for (int words = 0; words < 3; ++words) {
        // A word: letters (or a book's number "1", "2", "3" first) and a dot.
        std::size_t w = end;
        // Only the first word may open with a digit, with or without a space after it, as in "1
        // Cor" or "1Cor".
        if (words == 0 && w < text.size() && IsDigit(text[w])) {
            ++w;
            if (w < text.size() && text[w] == ' ') ++w;
        }
        const std::size_t letters = w;
        while (w < text.size() && IsLetter(text[w])) ++w;
        if (w == letters) return 0;
        if (w < text.size() && text[w] == '.') ++w;
        end = w;
        if (end + 1 < text.size() && text[end] == ' ' && IsDigit(text[end + 1])) {
            const std::string_view book = text.substr(at, end - at);
            if (!IsBookName(book)) {
                if (end < text.size() && text[end] == ' ') {
                    ++end;
                    continue;
                }
                return 0;
            }
            std::size_t r = end + 1;
            while (r < text.size() && (IsDigit(text[r]) || text[r] == ':' || text[r] == '-' || text[r] == ',')) ++r;
            while (r > end + 1 && !IsDigit(text[r - 1])) --r;  // "3:16," ends at the 6
            return r - at;
        }
        // A word not followed by a space and a digit must be followed by a space, so that the next
        // word can join the name, as "Song" and "of" do in "Song of Songs 2".
        if (end >= text.size() || text[end] != ' ') return 0;
        ++end;
    }
    return 0;
}

std::vector<Passage> CitedPassages(std::string_view text) {
    std::vector<Passage> cited;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = ReferenceLengthAt(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        // A span that names no real passage is still skipped as a whole, but nothing is added for
        // it.
        if (const auto passage = PassageOfReference(text.substr(i, length))) cited.push_back(*passage);
        i += length;
    }
    return cited;
}

}  // namespace quillmere
