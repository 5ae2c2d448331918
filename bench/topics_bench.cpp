// The pages of Nave's topics and the dictionary page, warm, through the
// dispatcher as the window runs them: topic: pages of a large and a small
// topic, topics:, the related: page with its topics line, and dictionary:
// without dictionary modules and with the system's modules (Debian's Nave
// module, which the page leaves to the built-in tables; the library is
// loaded only when another dictionary module is installed), and with a
// dictionary module of the benchmark's own. Target: under 20 ms each.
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

// A dictionary module of the benchmark's own (two entries, made with the
// library's lexicon importer from libsword-utils), so that the page loads
// the library and asks it.
void BM_DictionaryOwnModule(benchmark::State& state) {
    const std::string root = "/tmp/quillmere-topics-bench";
    const std::string data = root + "/modules/lexdict/rawld/benchwords";
    const std::string make = "rm -rf " + root + " && mkdir -p " + data + " " + root + "/mods.d && " +
                             "printf '$$$GRACE\\nUnmerited favour.\\n$$$LOVE\\nCharity.\\n' > " + root +
                             "/words.imp && imp2ld " + root + "/words.imp -o " + data + "/benchwords >/dev/null 2>&1 && " +
                             "printf '[BenchWords]\\nDataPath=./modules/lexdict/rawld/benchwords/benchwords\\n"
                             "ModDrv=RawLD\\nSourceType=ThML\\nDescription=Bench Words\\n' > " + root +
                             "/mods.d/benchwords.conf";
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("imp2ld (libsword-utils) is not installed");
        return;
    }
    ::setenv("SWORD_PATH", root.c_str(), 1);
    ReloadModules();
    ForgetConfiguredModules();
    TimePage(state, "dictionary:grace");
}
BENCHMARK(BM_DictionaryOwnModule)->Unit(benchmark::kMillisecond);

void BM_TopicsCiting(benchmark::State& state) {
    for (auto _ : state)
        for (VerseIndex v = 0; v < VerseCount; v += 97) benchmark::DoNotOptimize(TopicsCiting(v).size());
}
BENCHMARK(BM_TopicsCiting)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillmere
