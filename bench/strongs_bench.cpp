// The original words: a search by number (the search alone, as
// search_bench measures it), the word-study page and pages with the numbers
// and the words of Jesus shown (whole pages through the dispatcher, as
// pages_bench measures them). Warm: the verse lists of the numbers are built
// at the first search by number, before the timed runs.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

void BM_NumberSearch(benchmark::State& state, const char* query) {
    TimeSearch(state, query, DefaultPreferences());
}

void BM_Page(benchmark::State& state, const char* query, bool numbers, bool red) {
    Preferences preferences = DefaultPreferences();
    preferences.showNumbers = numbers;
    preferences.wordsOfJesusInRed = red;
    TimePage(state, query, preferences);
}

BENCHMARK_CAPTURE(BM_NumberSearch, g25, "G25")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberSearch, h430, "H430")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberSearch, h3068, "H3068")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberSearch, g2889_loved, "G2889 loved")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberSearch, h430_book_gen, "H430 book:gen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NumberSearch, the_minus_h430, "the -H430")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, study_g25, "G25", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, study_h430, "H430", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, study_h3068, "H3068", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, john_3, "John 3", false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, john_3_numbers_red, "John 3", true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, ps_119_numbers, "Ps 119", true, false)->Unit(benchmark::kMillisecond);

}  // namespace
