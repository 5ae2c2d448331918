// What the benchmark programs share.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "render/Page.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/ParallelBible.h"
#include "session/Dispatcher.h"
#include "settings/Preferences.h"
#include "session/Dispatcher.h"

namespace quillmere {

// A page view that keeps the size of the page it was given.
class SizeView : public PageView {
public:
    void SetPage(const std::string& html) override { size = html.size(); }
    std::size_t size = 0;
};

// A host that answers yes and does nothing else.
class YesHost : public QueryHost {
public:
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override {}
    void ApplyWindowSize(std::string_view) override {}
    void YieldToEvents() override {}
};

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

// The query through the dispatcher up to the page handed to the view, once
// per iteration; counts the verses and bytes of the page.
inline void TimePage(benchmark::State& state, const char* query, const Preferences& preferences) {
    const ParallelBible none;
    SizeView view;
    Page page(preferences, none, view);
    YesHost host;
    QueryContext context(page, host);
    for (auto _ : state) {
        DispatchQuery(query, context);
        benchmark::DoNotOptimize(view.size);
    }
    state.counters["verses"] = static_cast<double>(page.LastPageVerses().size());
    state.counters["bytes"] = static_cast<double>(view.size);
}

}  // namespace quillmere
