// The keyword search: candidates from the word index, the check of each
// verse against the whole query, and the search loop.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/VerseStore.h"
#include "search/SearchQuery.h"

namespace quillmere {

struct GuiSettings;

// Narrows the candidates by one term (a word, or the first word of a
// phrase); extensive collects every form of the word.
void CollectCandidates(SearchQuery& query, std::string_view term, bool extensive);

// text is VerseTextOf(verse); verse serves the scope, book and chapter tests.
bool VerseMatches(const SearchQuery& query, std::string_view text, std::string_view verse, bool extensive);
bool InScope(const SearchQuery& query, std::string_view verse);
bool InBook(const SearchQuery& query, std::string_view verse);
bool InChapter(const SearchQuery& query, std::string_view verse);

// Delivers the hits one at a time: first the built-in text (candidates, or
// the scope's or book's range), then, while a parallel Bible is shown, the
// parallel text over the range with the extensive setting off. Sets
// anyVerseMatched on the first hit.
using HitCallback = std::function<void(VerseIndex)>;
void RunKeywordSearch(SearchQuery& query, const GuiSettings& settings, const HitCallback& onHit);

// Extensive search.
extern const std::array<std::string_view, 11> FormEndings;
std::string StemWord(std::string_view term);

}  // namespace quillmere
