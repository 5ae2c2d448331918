/*
 * Splits a page message at its first line break into a kind and the rest, then reads the rest by
 * kind: further fields separated by line breaks, a point written as "x,y", and serials and
 * coordinates read through strtol and strtoul. A field that is missing or is no number keeps its
 * default, so every input yields a PageMessage.
 */
#include "session/PageMessages.h"

#include <cerrno>
#include <cstdlib>

namespace quillmere {

namespace {

// Without c the whole text is kept, so a message with no line break is all kind.
std::string_view Before(std::string_view text, char c) { return text.substr(0, text.find(c)); }

// Without c the result is empty: "link" alone gives a Link with empty text.
std::string_view After(std::string_view text, char c) {
    const std::size_t at = text.find(c);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// A whole number of the C library's form (leading white space and a sign
// allowed, nothing after it, within the type's range), read by parse
// (strtol or strtoul in base 10).
template <typename Number, typename Parse>
bool ToWhole(std::string_view text, Number& value, Parse parse) {
    const std::string s(text);
    char* end = nullptr;
    // Cleared first so that an ERANGE left by an earlier call does not reject this number.
    errno = 0;
    const Number v = parse(s.c_str(), &end);
    // Rejects text with no digits, trailing characters such as "12px", and values out of range;
    // value is left untouched then.
    if (errno == ERANGE || end == s.c_str() || *end != '\0') return false;
    value = v;
    return true;
}

bool ToLong(std::string_view text, long& value) {
    return ToWhole(text, value, [](const char* s, char** end) { return std::strtol(s, end, 10); });
}

bool ToULong(std::string_view text, unsigned long& value) {
    return ToWhole(text, value, [](const char* s, char** end) { return std::strtoul(s, end, 10); });
}

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

}  // namespace

PageMessage ParsePageMessage(std::string_view message) {
    PageMessage m;
    const std::string_view kind = Before(message, '\n');
    const std::string_view rest = After(message, '\n');
    if (kind == "link") {
        m.kind = PageMessage::Link;
        m.text = rest;
    } else if (kind == "leftup" || kind == "rightup" || kind == "selectall") {
        m.kind = kind == "leftup" ? PageMessage::LeftUp : kind == "rightup" ? PageMessage::RightUp : PageMessage::SelectAll;
        m.text = rest;
    } else if (kind == "zoom") {
        m.kind = PageMessage::Zoom;
        // Any text other than "1", the empty text included, zooms out.
        m.zoom = rest == "1" ? 1 : -1;
    } else if (kind == "key") {
        m.kind = PageMessage::Key;
        const std::string_view mods = Before(rest, '\n');
        m.text = After(rest, '\n');
        // The modifier letters may come in any order: "key\ncs\nF" sets ctrl and shift with the
        // key "F".
        m.ctrl = Contains(mods, 'c');
        m.alt = Contains(mods, 'a');
        m.shift = Contains(mods, 's');
    } else if (kind == "scroll") {
        m.kind = PageMessage::Scroll;
        long x = 0;
        long y = 0;
        if (ToLong(Before(rest, ','), x)) m.scroll.x = static_cast<int>(x);
        if (ToLong(After(rest, ','), y)) m.scroll.y = static_cast<int>(y);
    } else if (kind == "word" || kind == "study") {
        m.kind = kind == "word" ? PageMessage::Word : PageMessage::Study;
        // The fields follow one per line; the text is everything after the message's fifth line
        // break, further line breaks included.
        m.serialValid = ToULong(Before(rest, '\n'), m.serial);
        std::string_view more = After(rest, '\n');
        const std::string_view point = Before(more, '\n');
        long x = 0;
        long y = 0;
        if (ToLong(Before(point, ','), x)) m.scroll.x = static_cast<int>(x);
        if (ToLong(After(point, ','), y)) m.scroll.y = static_cast<int>(y);
        more = After(more, '\n');
        m.previousLink = Before(more, '\n');
        more = After(more, '\n');
        m.nextLink = Before(more, '\n');
        m.text = After(more, '\n');
    } else if (kind == "popuptime") {
        m.kind = PageMessage::PopupTime;
        m.text = rest;
    } else if (kind == "shown" || kind == "complete") {
        m.kind = kind == "shown" ? PageMessage::Shown : PageMessage::Complete;
        // A serial that is not a number leaves serialValid false and serial 0.
        m.serialValid = ToULong(rest, m.serial);
    }
    return m;
}

}  // namespace quillmere
