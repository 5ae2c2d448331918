// The keyword search itself: parsing the query, collecting the candidates
// and checking the verses, counting the hits (no page is built).
#include <benchmark/benchmark.h>

#include <string>

#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/Preferences.h"
#include "bench/BenchSupport.h"

namespace quillmere {
namespace {

void RunSearch(benchmark::State& state, const std::string& text, bool extensive) {
    Preferences preferences;
    preferences.extensiveSearch = extensive;
    TimeSearch(state, text, preferences);
}

std::string Repeated(std::initializer_list<const char*> words, int tokens) {
    std::string q;
    for (int i = 0; i < tokens; ++i) {
        if (i) q += ' ';
        q += words.begin()[i % words.size()];
    }
    return q;
}

// 50 tokens of indexed and unindexed words, a phrase, an exclusion and a
// restriction: each word narrows the candidates and is checked in every
// candidate verse.
std::string MixedFiftyTokens() {
    return Repeated({"god", "love", "\"in the\"", "-hate", "the", "lord", "mercy", "faith", "grace", "scope:nt"}, 50);
}

// 50 words the index leaves out: no candidates, so every verse is checked
// against the words in turn (the words of many verses).
std::string StopWordFiftyTokens() {
    return Repeated({"the", "and", "of", "that", "to", "in", "he", "unto", "for", "lord", "a", "shall", "i",
                     "his", "not", "be", "is", "they", "him", "them", "with", "it", "all"},
                    50);
}

BENCHMARK_CAPTURE(RunSearch, love, std::string("love"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, love_forms, std::string("love"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, god, std::string("god"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, god_forms, std::string("god"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, the, std::string("the"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, the_forms, std::string("the"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, phrase_in_the_beginning, std::string("\"in the beginning\""), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, scope_minor_the, std::string("scope:minor the"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, fifty_tokens_mixed, MixedFiftyTokens(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, fifty_tokens_mixed_forms, MixedFiftyTokens(), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, fifty_tokens_stop_words, StopWordFiftyTokens(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunSearch, fifty_tokens_stop_words_forms, StopWordFiftyTokens(), true)
    ->Unit(benchmark::kMillisecond);
// A word that is not indexed and occurs nowhere: every verse is checked.
BENCHMARK_CAPTURE(RunSearch, absent_word_scan, std::string("zorblat"), false)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere
