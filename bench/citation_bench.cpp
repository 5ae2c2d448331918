// The citation of verses copied with their reference (the where pages are
// measured with the other pages, pages_bench).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "session/CopyWithReference.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

// A whole chapter (Psalm 119, the longest: 176 verses) cited, nothing
// selected, and with the chapter's text selected.
std::vector<int> Psalm119() {
    std::vector<int> verses;
    const VerseRange psalms = BookVerseRange("Psalms");
    for (VerseIndex v = psalms.first; v < psalms.end; ++v) {
        if (VerseTable[v].starts_with("Psalms 119:")) verses.push_back(v);
    }
    return verses;
}

void BM_CiteChapter(benchmark::State& state, bool selected) {
    const std::vector<int> verses = Psalm119();
    std::string selection;
    if (selected) {
        for (const int v : verses) selection += std::string(VerseTextOf(VerseTable[v])) + " ";
    }
    CitationChoices choices;
    choices.verseNumbers = true;
    for (auto _ : state) {
        const Citation c = CitationForCopy(selection, verses, choices);
        benchmark::DoNotOptimize(c.text.data());
    }
}

BENCHMARK_CAPTURE(BM_CiteChapter, psalm_119_page, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CiteChapter, psalm_119_selected, true)->Unit(benchmark::kMillisecond);

}  // namespace
