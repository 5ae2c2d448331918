// The candidate step of the keyword search: the verses of a term from the
// word index, and the verse-list arithmetic that narrows them.
#pragma once

#include <string>
#include <string_view>

#include "search/SearchQuery.h"

namespace quillmere {

// Narrows the candidates by one term (a word, or the first word of a
// phrase); extensive collects every form of the word.
void CollectCandidates(SearchQuery& query, std::string_view term, bool extensive);

// The groups of the shorter list (of list when both are equally long), in
// its order, that the other list contains. Lists that are both strictly
// ascending are merged in one pass, with the same result.
std::string IntersectVerseLists(std::string_view candidates, std::string_view list);

// True when every group is greater than the one before it.
bool IsStrictlyAscending(std::string_view list);

// The groups sorted by verse, each once.
std::string SortUniqueVerseList(std::string_view list);

// Every verse of every form of the term in the word index (FormEndings
// after StemWord), ascending and unique; empty when the term itself is not
// an index word.
std::string FormVerseList(std::string_view term);

}  // namespace quillmere
