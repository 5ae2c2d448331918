// What a screen reader is told of a page besides its heading: the message
// a page gives instead of verses ("No matches", "No verses found for ...",
// the line of a page cut short), said through the page's live region.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The page's message as plain text; "" for a page without one.
std::string PageAnnouncement(std::string_view pageBody);

}  // namespace quillmere
