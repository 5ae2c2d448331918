// Marking the word typed into the search field, in red, in the page already
// shown, and showing that page again.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

class Page;

// The markers of the word typed into the search field.
inline constexpr std::string_view PageWordMarkOpen = "<span style='color:red;'>";
inline constexpr std::string_view PageWordMarkClose = "</span><marking>";

// Marks the search field's text in red in the page last shown: removes the
// old red marks, then marks the lower-cased word wherever it stands outside a
// tag. A word of less than two characters, or one holding '<', '>' or '/',
// only removes the old marks. Returns true when the page must be shown again
// (something was marked, or old marks were removed).
bool MarkWordInPage(std::string& lastPageHtml, std::string_view searchFieldText);

// The part of the page that is shown again: from its first "<span " on
// (the whole page when it holds none).
std::string PageBodyForRedisplay(const std::string& lastPageHtml);

// MarkWordInPage on page.LastPageHtml and, when it asks for it, the page
// shown again. Returns whether the page was shown again.
bool MarkWordAndShowAgain(Page& page, std::string_view searchFieldText);

}  // namespace quillmere
