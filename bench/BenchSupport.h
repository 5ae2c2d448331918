// What the benchmark programs share.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/GuiSettings.h"

namespace quillmere {

// The whole keyword search of the text (parsing, candidates, both passes),
// counting the hits, once per iteration.
inline void TimeSearch(benchmark::State& state, const std::string& text, const GuiSettings& settings) {
    SearchQuery query;
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        PrepareKeywordSearch(query, text, settings);
        RunKeywordSearch(query, settings, [&](VerseIndex) { ++hits; });
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}

}  // namespace quillmere
