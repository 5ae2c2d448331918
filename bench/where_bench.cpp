// The page of where a search's verses stand, through the dispatcher, and
// the citation of verses copied with their reference.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/VerseStore.h"
#include "refs/BookNames.h"
#include "session/CopyWithReference.h"
#include "session/Dispatcher.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

// Keeps only the length of the last page it is given. The loop then times building the page rather
// than storing it, and that length becomes the "bytes" counter.
class SizeView : public PageView {
public:
    void SetPage(const std::string& html) override { size = html.size(); }
    std::size_t size = 0;
};

// Answers yes to the long-search question, so a query for a very common word such as "where:the"
// runs straight through. Every other host request does nothing.
class YesHost : public QueryHost {
public:
    bool ConfirmLongSearch(std::string_view, std::string_view) override { return true; }
    void OpenSettings() override {}
    void ApplyWindowSize(std::string_view) override {}
    void YieldToEvents() override {}
};

// Every iteration dispatches the same query through one Page, one view and one context, all built
// once before the timed loop. DoNotOptimize on the size keeps the produced page from being treated
// as unused.
void BM_WherePage(benchmark::State& state, const char* query) {
    Preferences preferences = DefaultPreferences();
    const ParallelBible none;
    SizeView view;
    Page page(preferences, none, view);
    YesHost host;
    QueryContext context(page, host);
    for (auto _ : state) {
        DispatchQuery(query, context);
        benchmark::DoNotOptimize(view.size);
    }
    // Reports the size of the page from the last iteration, so the three queries can be compared
    // by output size as well as time.
    state.counters["bytes"] = static_cast<double>(view.size);
}

BENCHMARK_CAPTURE(BM_WherePage, where_the, "where:the")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WherePage, where_love_joy, "where:love joy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WherePage, where_love_in_psalms, "where:love book:psalms")->Unit(benchmark::kMillisecond);

// A whole chapter (Psalm 119, the longest: 176 verses) cited, nothing
// selected, and with the chapter's text selected.
std::vector<int> Psalm119() {
    std::vector<int> verses;
    // Only the indexes inside the book's range are scanned, and the prefix test keeps those of
    // chapter 119. The range is half-open: first is included and end is not.
    const VerseRange psalms = BookVerseRange("Psalms");
    for (VerseIndex v = psalms.first; v < psalms.end; ++v) {
        if (VerseTable[v].starts_with("Psalms 119:")) verses.push_back(v);
    }
    return verses;
}

void BM_CiteChapter(benchmark::State& state, bool selected) {
    const std::vector<int> verses = Psalm119();
    std::string selection;
    // With selected set, the chapter's verse texts are joined with a space after each and passed
    // as the selection. Otherwise the selection stays empty, which is the nothing-selected case.
    if (selected) {
        for (const int v : verses) selection += std::string(VerseTextOf(VerseTable[v])) + " ";
    }
    CitationChoices choices;
    // Verse numbers are turned on, so the citation text carries a number for each of the chapter's
    // verses.
    choices.verseNumbers = true;
    for (auto _ : state) {
        const Citation c = CitationForCopy(selection, verses, choices);
        benchmark::DoNotOptimize(c.text.data());
    }
}

BENCHMARK_CAPTURE(BM_CiteChapter, psalm_119_page, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CiteChapter, psalm_119_selected, true)->Unit(benchmark::kMillisecond);

}  // namespace
