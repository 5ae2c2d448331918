// The pages of Nave's topics and the dictionary page, warm, through the
// dispatcher as the window runs them: topic: pages of a large and a small
// topic, topics:, the related: page with its topics line, and dictionary:
// without dictionary modules and with the system's modules (Debian's Nave
// module, which the page leaves to the built-in tables; the library is
// loaded and asked for each). Target: under 20 ms each.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "data/Naves.h"
#include "modules/Modules.h"

namespace quillmere {
namespace {

void TimePage(benchmark::State& state, const std::string& query) {
    Preferences preferences = DefaultPreferences();
    ParallelBible parallel;
    SizeView view;
    Page page{preferences, parallel, view};
    YesHost host;
    QueryContext context{page, host};
    DispatchQuery(query, context);  // warm
    for (auto _ : state) DispatchQuery(query, context);
    state.counters["bytes"] = static_cast<double>(view.size);
}

void BM_TopicPage(benchmark::State& state, const char* query) { TimePage(state, query); }
BENCHMARK_CAPTURE(BM_TopicPage, faith, "topic:faith")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicPage, prayer, "topic:prayer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicPage, jesus_the_christ, "topic:jesus, the christ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicPage, abaddon, "topic:abaddon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicPage, topics_prayer, "topics:prayer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TopicPage, related_john_3_16, "related:John 3:16")->Unit(benchmark::kMillisecond);

void BM_DictionaryNoModules(benchmark::State& state, const char* query) {
    ::setenv("SWORD_PATH", "/nonexistent-quillmere-bench", 1);
    ReloadModules();
    ForgetConfiguredModules();
    TimePage(state, query);
}
BENCHMARK_CAPTURE(BM_DictionaryNoModules, grace, "dictionary:grace")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DictionaryNoModules, the, "dictionary:the")->Unit(benchmark::kMillisecond);

void BM_DictionarySystemModules(benchmark::State& state, const char* query) {
    ::setenv("SWORD_PATH", "/usr/share/sword", 1);
    ReloadModules();
    ForgetConfiguredModules();
    TimePage(state, query);
}
BENCHMARK_CAPTURE(BM_DictionarySystemModules, grace, "dictionary:grace")->Unit(benchmark::kMillisecond);

void BM_TopicsCiting(benchmark::State& state) {
    for (auto _ : state)
        for (VerseIndex v = 0; v < VerseCount; v += 97) benchmark::DoNotOptimize(TopicsCiting(v).size());
}
BENCHMARK(BM_TopicsCiting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere
