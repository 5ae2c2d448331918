// Marking the search terms in the verses of result pages (bold, or the
// markers of the settings), when highlighting is on. The typed word marked
// in the page already shown is PageWordMarking.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/PageStyle.h"
#include "search/SearchQuery.h"

namespace quillmere {

// Wraps every occurrence of the query's terms in the text in the marks
// (KeywordMarksFor): phrases first, as a whole, then single words, whole
// words only, without regard to case. The text is returned unchanged when
// the query has no terms or there are no marks (highlighting is off).
// foldBeyondAscii: the text may be in another language (a parallel Bible);
// when it holds bytes of 0x80 and above, words are found in it without
// regard to case and accents, and letters beyond ASCII count as letters.
std::string MarkSearchTerms(const SearchQuery& query, std::string_view text, std::optional<KeywordMarks> marks,
                            bool foldBeyondAscii = false);

// MarkSearchTerms(query, text, marks) appended to out, for builders that
// write a page piece by piece. text must not lie in out.
void AppendMarkedSearchTerms(std::string& out, const SearchQuery& query, std::string_view text,
                             std::optional<KeywordMarks> marks, bool foldBeyondAscii = false);

}  // namespace quillmere
