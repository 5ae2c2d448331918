// What the benchmark programs share.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace quillmere {

// The whole keyword search of the text (parsing, candidates, both passes),
// counting the hits, once per iteration.
inline void TimeSearch(benchmark::State& state, const std::string& text, const Preferences& preferences,
                       const ParallelBible& parallelBible = {}) {
    SearchQuery query;
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        PrepareKeywordSearch(query, text, preferences, parallelBible);
        RunKeywordSearch(query, preferences, parallelBible, [&](VerseIndex) { ++hits; });
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

}  // namespace quillmere
