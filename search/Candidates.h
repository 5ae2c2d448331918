// Verse-list arithmetic of the candidate step.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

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
