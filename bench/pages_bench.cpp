// Whole pages: a query through the dispatcher up to the text handed to the
// page view, rendering included.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "session/Dispatcher.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

void BM_Page(benchmark::State& state, const char* query, bool extensive) {
    Preferences preferences = DefaultPreferences();
    preferences.extensiveSearch = extensive;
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

BENCHMARK_CAPTURE(BM_Page, john_3_16, "John 3:16", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, ps_119, "Ps 119", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, related_john_3, "related:John 3", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, love, "love", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, god, "god", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, the_forms, "the", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, the_exact, "the", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, welcome, "about:welcome", true)->Unit(benchmark::kMillisecond);

}  // namespace
