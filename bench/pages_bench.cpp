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
    TimePage(state, query, preferences);
}

BENCHMARK_CAPTURE(BM_Page, john_3_16, "John 3:16", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, ps_119, "Ps 119", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, related_john_3, "related:John 3", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, love, "love", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, god, "god", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, the_forms, "the", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, the_exact, "the", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, welcome, "about:welcome", true)->Unit(benchmark::kMillisecond);
// Where a search's verses stand: the search and the chart.
BENCHMARK_CAPTURE(BM_Page, where_the, "where:the", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, where_love_joy, "where:love joy", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, where_love_in_psalms, "where:love book:psalms", true)->Unit(benchmark::kMillisecond);

}  // namespace
