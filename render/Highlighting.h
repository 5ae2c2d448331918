// Marking words in pages: the search terms in a verse (bold), and the word
// typed into the search field in the page already shown (red).
#pragma once

#include <string>
#include <string_view>

#include "search/SearchQuery.h"
#include "settings/GuiSettings.h"

namespace quillmere {

class Page;

// The markers of the word typed into the search field.
inline constexpr std::string_view PageWordMarkOpen = "<span style='color:red;'>";
inline constexpr std::string_view PageWordMarkClose = "</span><marking>";

// Wraps every occurrence of the query's terms in the text in
// KeywordMarkOpen/KeywordMarkClose: phrases first, as a whole, then single
// words, whole words only, without regard to case. The text is returned
// unchanged when the query has no terms or highlighting is off.
// foldBeyondAscii: the text may be in another language (a parallel Bible);
// when it holds bytes of 0x80 and above, words are found in it without
// regard to case and accents, and letters beyond ASCII count as letters.
std::string MarkSearchTerms(const SearchQuery& query, std::string_view text, const GuiSettings& settings,
                            bool foldBeyondAscii = false);

// MarkSearchTerms(query, text, settings) appended to out, for builders that
// write a page piece by piece. text must not lie in out.
void AppendMarkedSearchTerms(std::string& out, const SearchQuery& query, std::string_view text,
                             const GuiSettings& settings, bool foldBeyondAscii = false);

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
