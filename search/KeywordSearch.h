// The keyword search loop: the candidates or the restricted range of the
// built-in text, then the parallel text, each verse checked against the
// whole query.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/VerseStore.h"
#include "search/SearchQuery.h"

namespace quillmere {

class ParallelBible;
struct Preferences;

// Delivers the hits one at a time: first the built-in text (candidates, or
// the scope's or book's range), then, while a parallel Bible is shown, the
// parallel text over the range with the extensive search off. Sets
// anyVerseMatched on the first hit.
using HitCallback = std::function<void(VerseIndex)>;
void RunKeywordSearch(SearchQuery& query, const Preferences& preferences, const ParallelBible& parallelBible,
                      const HitCallback& onHit);

}  // namespace quillmere
