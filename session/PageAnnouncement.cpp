#include "session/PageAnnouncement.h"

#include <array>
#include <utility>

#include "render/Page.h"

namespace quillmere {

namespace {

// The pages' messages by their first words.
constexpr std::array<std::string_view, 6> Messages = {
    "No matches", "No verses found", "No cross references found", "No bookmarks yet",
    "The King James text has no word tagged", LeftOutLine,
};

// The text with the entities EscapeHtmlText writes turned back.
std::string Unescaped(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, char>, 4> Entities = {
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : Entities) {
            if (text.substr(i).starts_with(entity)) {
                out += c;
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i];
    }
    return out;
}

}  // namespace

std::string PageAnnouncement(std::string_view page) {
    for (std::string_view message : Messages) {
        // The message stands as text of its own: after a tag, up to the next.
        for (std::size_t at = page.find(message); at != std::string_view::npos; at = page.find(message, at + 1)) {
            if (at == 0 || page[at - 1] != '>') continue;
            const std::size_t end = page.find('<', at);
            return Unescaped(page.substr(at, end == std::string_view::npos ? page.size() - at : end - at));
        }
    }
    return {};
}

}  // namespace quillmere
