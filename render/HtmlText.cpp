/*
 * Escapes the four HTML-special characters and tells whether a position in a page lies inside a
 * tag.
 */
#include "render/HtmlText.h"

namespace quillmere {

bool NeedsHtmlEscaping(std::string_view text) {
    return text.find_first_of("&<>\"") != std::string_view::npos;
}

std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

bool OutsideTag(const std::string& page, std::size_t p) {
    // Both searches include p itself. In "a<b>c", p 4 finds '<' at 1 before '>' at 3, so it is
    // outside; p 2 finds no '>', so it counts as inside.
    const std::size_t lt = page.rfind('<', p);
    if (lt == std::string::npos) return true;
    const std::size_t gt = page.rfind('>', p);
    return lt < (gt == std::string::npos ? 0 : gt);
}

}  // namespace quillmere
