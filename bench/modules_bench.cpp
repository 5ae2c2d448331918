// The module library: a Bible module loaded as the parallel Bible, the first
// time (read through the library) and cached (the .qmpar file kept in the
// cache folder), and the commentary page of one chapter, warm. Reads the
// system's modules (Debian's spaRV1909eb and mhcc); the cache goes to a
// folder of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "modules/Modules.h"
#include "refs/References.h"
#include "render/Page.h"
#include "search/SearchQuery.h"
#include "session/Dispatcher.h"
#include "settings/ParallelBible.h"

namespace quillmere {
namespace {

const std::string CacheRoot = "/tmp/quillmere-modules-bench";

void UseBenchCache() {
    ::setenv("XDG_CACHE_HOME", CacheRoot.c_str(), 1);
}

void BM_ModuleFirstLoad(benchmark::State& state) {
    UseBenchCache();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(CacheRoot);
        state.ResumeTiming();
        ReloadModules();
        ParallelBible bible;
        if (!bible.Load("module:spaRV1909eb")) state.SkipWithError("spaRV1909eb is not installed");
        benchmark::DoNotOptimize(bible.Verses().data());
    }
}
BENCHMARK(BM_ModuleFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// As at a second start: the library opened afresh, the lines from the cache.
void BM_ModuleCachedLoad(benchmark::State& state) {
    UseBenchCache();
    ParallelBible first;
    if (!first.Load("module:spaRV1909eb")) state.SkipWithError("spaRV1909eb is not installed");
    for (auto _ : state) {
        // The library's module list is read afresh, as at a start.
        ReloadModules();
        ParallelBible bible;
        bible.Load("module:spaRV1909eb");
        benchmark::DoNotOptimize(bible.Verses().data());
    }
}
BENCHMARK(BM_ModuleCachedLoad)->Unit(benchmark::kMillisecond);

// The same lines as a .qmpar file named by its path, for comparison.
void BM_QmparLoad(benchmark::State& state) {
    UseBenchCache();
    ParallelBible first;
    first.Load("module:spaRV1909eb");
    const std::string file = CacheRoot + "/quillmere/modules/spaRV1909eb.qmpar";
    for (auto _ : state) {
        ParallelBible bible;
        bible.Load(file);
        benchmark::DoNotOptimize(bible.Verses().data());
    }
}
BENCHMARK(BM_QmparLoad)->Unit(benchmark::kMillisecond);

class NullView : public PageView {
public:
    void SetPage(const std::string& html) override { benchmark::DoNotOptimize(html.data()); }
};

class NullHost : public QueryHost {
public:
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override {}
    void ApplyWindowSize(std::string_view) override {}
    void YieldToEvents() override {}
};

void CommentaryPage(benchmark::State& state, const char* query) {
    Preferences preferences = DefaultPreferences();
    preferences.commentary = "MHCC";
    ParallelBible none;
    NullView view;
    Page page(preferences, none, view);
    NullHost host;
    QueryContext context(page, host);
    if (!FindModule("MHCC")) state.SkipWithError("mhcc is not installed");
    DispatchQuery(query, context);  // warm: the library and its blocks read once
    for (auto _ : state) DispatchQuery(query, context);
}
BENCHMARK_CAPTURE(CommentaryPage, john_3, "commentary:John 3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommentaryPage, psalm_119, "commentary:Ps 119")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere
