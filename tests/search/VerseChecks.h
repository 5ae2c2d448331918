// Checks of one verse against a query, for the tests: the whole check by a
// VerseMatcher made for the one verse, and the scope, book and chapter
// restrictions one at a time.
#pragma once

#include <string>
#include <string_view>

#include "data/Scopes.h"
#include "data/VerseStore.h"
#include "search/SearchQuery.h"
#include "search/VerseMatcher.h"

namespace quillmere {

// text is VerseTextOf(verse); verse serves the scope, book and chapter tests.
inline bool VerseMatches(const SearchQuery& query, std::string_view text, std::string_view verse, bool extensive) {
    return VerseMatcher(query, extensive).Matches(text, verse);
}

inline bool InScope(const SearchQuery& query, std::string_view verse) {
    const std::string framed = "," + std::string(SplitVerseString(verse).book) + ",";
    return ScopeBookList(query.scope).find(framed) != std::string_view::npos;
}

inline bool InBook(const SearchQuery& query, std::string_view verse) {
    return SplitVerseString(verse).book == query.book;
}

inline bool InChapter(const SearchQuery& query, std::string_view verse) {
    return SplitVerseString(verse).chapter == query.chapter;
}

}  // namespace quillmere
