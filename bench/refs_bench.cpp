// Reference lists: expanding a long pasted list into one item per reference.
// The time must grow with the length of the list, not with its square:
// 100,000 commas (200 kB) take about 3 ms (Release, 2 cores, 2026-12-16),
// where expanding the first comma left in the text again and again took 2-6 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "refs/References.h"

namespace quillmere {
namespace {

// "John 3:16,2,3,...": one verse list of `commas` commas, about two bytes
// per comma (100,000 commas make a 200 kB text).
std::string VerseList(long commas) {
    std::string text = "John 3:16";
    for (long i = 0; i < commas; ++i) {
        text += ',';
        text += static_cast<char>('1' + i % 9);
    }
    return text;
}

// A mix of verse lists, chapter lists, chapter changes and letterless items,
// repeated until it holds `commas` commas.
std::string MixedList(long commas) {
    const std::string unit = "Jn 3:16,18,4:2;Ps 23,24;1 John 1:9; 2:1;Luke 6,8:3,5;";
    const long perUnit = static_cast<long>(std::count(unit.begin(), unit.end(), ','));
    std::string text;
    for (long n = 0; n < commas; n += perUnit) text += unit;
    return text;
}

void Expand(benchmark::State& state, std::string (*make)(long)) {
    const std::string text = make(state.range(0));
    std::size_t items = 0;
    for (auto _ : state) {
        const std::string list = ExpandReferenceList(text);
        items = static_cast<std::size_t>(std::count(list.begin(), list.end(), ';'));
        benchmark::DoNotOptimize(items);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["items"] = static_cast<double>(items);
}

BENCHMARK_CAPTURE(Expand, verse_list, VerseList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Expand, mixed_list, MixedList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere
