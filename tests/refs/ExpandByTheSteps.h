// The first implementation of ExpandReferenceList, kept as the reference
// for the one-pass version: it expands the first comma left in the whole
// text again and again, which is easy to follow but quadratic in the number
// of commas. Used by the equivalence tests and the fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere::bythesteps {

inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline bool HasAsciiLetter(std::string_view text) { return std::any_of(text.begin(), text.end(), IsAsciiLetter); }

// Every space in a run after sep is skipped, because a skipped space leaves afterSep unchanged, so
// "; ;  18" becomes ";;18".
inline void RemoveSpacesAfter(std::string& text, char sep) {
    std::string out;
    out.reserve(text.size());
    bool afterSep = false;
    for (char c : text) {
        if (afterSep && c == ' ') continue;
        afterSep = c == sep;
        out += c;
    }
    text.swap(out);
}

inline void DropSpacesAfterSeparators(std::string& text) {
    RemoveSpacesAfter(text, ';');
    RemoveSpacesAfter(text, ',');
}

inline void FrameWithSemicolons(std::string& text) {
    if (!text.starts_with(';')) text.insert(text.begin(), ';');
    if (!text.ends_with(';')) text += ';';
}

// The ';' before each item without an ASCII letter turns into ',', so ";John 3:16;18;" becomes
// ";John 3:16,18;". Text[0] is then reset, since a letterless first item would have changed the
// leading ';'.
inline void JoinLetterlessItems(std::string& text) {
    std::size_t sep = 0;
    while (sep + 1 < text.size()) {
        const std::size_t next = text.find(';', sep + 1);
        if (next == std::string::npos) break;
        const std::string_view item = std::string_view(text).substr(sep + 1, next - sep - 1);
        if (!HasAsciiLetter(item)) text[sep] = ',';
        sep = next;
    }
    text[0] = ';';
}

// With ";John 3:16,18;", head is "John 3:", taken up to the last colon, or to the last space in an
// item without a colon. The rest, "18", has no colon, so the item "John 3:18" is appended and
// ",18" is erased. A rest with a colon, such as "4:2", keeps only the book: "John 4:2".
inline bool ExpandFirstComma(std::string& text) {
    const std::size_t c = text.find(',');
    if (c == std::string::npos) return false;
    const std::size_t itemStart = text.rfind(';', c);
    const std::size_t itemEnd = text.find(';', c);

    std::size_t m = text.rfind(':', c);
    if (m == std::string::npos || m < itemStart) m = text.rfind(' ', c);
    const bool headInItem = m != std::string::npos && m > itemStart;
    const std::string head = headInItem ? text.substr(itemStart + 1, m - itemStart) : std::string();
    const std::size_t bookEnd = head.rfind(' ');
    const std::string bookPart = bookEnd == std::string::npos ? std::string() : head.substr(0, bookEnd);
    const std::string rest = text.substr(c + 1, itemEnd - c - 1);

    const std::string item = rest.find(':') == std::string::npos ? head + rest : bookPart + ' ' + rest;
    text.insert(itemEnd + 1, item + ';');
    text.erase(c, itemEnd - c);
    return true;
}

// The list is framed by ';' before the commas are expanded. Only the leading ';' is erased at the
// end, so each item, the last included, ends with ';'.
inline std::string ExpandReferenceListByTheSteps(std::string_view text) {
    std::string list(text);
    DropSpacesAfterSeparators(list);
    FrameWithSemicolons(list);
    JoinLetterlessItems(list);
    while (ExpandFirstComma(list)) {
    }
    list.erase(0, 1);
    return list;
}

}  // namespace quillmere::bythesteps
