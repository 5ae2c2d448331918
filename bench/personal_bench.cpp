// The reader's data: opening a database of 10,000 notes, 10,000 highlights
// and 1,000 bookmarks (integrity check and the verse marks included), a
// chapter page with highlights and notes against the same page without,
// and saving one note (its own transaction, committed to the disk).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "personal/PersonalStore.h"
#include "bench/BenchSupport.h"
#include "session/Dispatcher.h"
#include "session/PersonalSession.h"
#include "settings/ParallelBible.h"
#include "settings/Preferences.h"

namespace {

using namespace quillmere;

// The lambda runs only on the first call, so the folder is emptied and recreated once per process
// and every later call returns the same path. The path ends in a slash so callers can append a
// file name.
std::string Folder() {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / "quillmere-personal-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return folder;
}

// 10,000 notes of about 200 bytes, 10,000 highlighted verses, 1,000
// bookmarks in 20 folders, spread over the whole Bible; made once.
const std::string& LargeDatabase() {
    // The database is built only on the first call and then reused by every benchmark. Notes go to
    // every third verse from 0, and highlights to the verse after each note. For example, i = 7
    // puts a note on verse 21 and a "blue" highlight on verse 22. Taking the index modulo
    // VerseCount keeps each index in range.
    static const std::string path = [] {
        const std::string p = Folder() + "large.sqlite";
        PersonalData data;
        const char* colours[] = {"yellow", "green", "blue", "pink", "orange"};
        for (int i = 0; i < 10000; ++i) {
            const VerseIndex v = (i * 3) % VerseCount;
            data.notes.push_back({0, {v, v}, "Note " + std::to_string(i) + std::string(190, 'n'), i, i});
            data.highlights.push_back({(i * 3 + 1) % VerseCount, colours[i % 5]});
        }
        for (int i = 0; i < 1000; ++i) {
            // Bookmarks go to every 31st verse, and i % 20 spreads them over 20 folders of 50. For
            // example, i = 45 gives verse 1395 in "Folder 5".
            const VerseIndex v = (i * 31) % VerseCount;
            data.bookmarks.push_back({0, {v, v}, "Label " + std::to_string(i), "Folder " + std::to_string(i % 20), i});
        }
        PersonalStore store;
        store.Open(p, PersonalStore::Mode::Write);
        // The path is returned only after the import, so callers always see the filled database.
        store.Import(data);
        return p;
    }();
    return path;
}

void BM_OpenLargeDatabase(benchmark::State& state) {
    const std::string& path = LargeDatabase();
    for (auto _ : state) {
        PersonalSession session;
        benchmark::DoNotOptimize(session.Open(path, PersonalStore::Mode::Read));
        // Verse 1 carries the highlight of i = 0 ("yellow"), so this lookup reads a real mark
        // after each open.
        benchmark::DoNotOptimize(session.Marks().At(1).colour);
    }
}
BENCHMARK(BM_OpenLargeDatabase)->Unit(benchmark::kMillisecond);

void BM_Chapter(benchmark::State& state, const char* query, bool marked) {
    const Preferences preferences = DefaultPreferences();
    const ParallelBible none;
    SizeView view;
    Page page(preferences, none, view);
    YesHost host;
    QueryContext context(page, host);
    PersonalSession session;
    // This branch is the only difference between the plain and marked runs of the same query.
    if (marked) {
        session.Open(LargeDatabase(), PersonalStore::Mode::Read);
        // The session is declared outside the loop, so it stays open through every iteration that
        // points at it.
        context.personal = &session;
    }
    for (auto _ : state) {
        DispatchQuery(query, context);
        benchmark::DoNotOptimize(view.size);
    }
    state.counters["bytes"] = static_cast<double>(view.size);
}
BENCHMARK_CAPTURE(BM_Chapter, john_3_plain, "John 3", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chapter, john_3_marked, "John 3", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chapter, ps_119_plain, "Ps 119", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chapter, ps_119_marked, "Ps 119", true)->Unit(benchmark::kMillisecond);

// The save database is created once per process and never reset, so notes pile up across
// iterations and repeated runs. The counter gives each note its own text.
void BM_SaveNote(benchmark::State& state) {
    PersonalStore store;
    store.Open(Folder() + "save.sqlite", PersonalStore::Mode::Write);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.AddNote({100, 102}, "A note of a reader, number " + std::to_string(++i)));
    }
}
BENCHMARK(BM_SaveNote)->Unit(benchmark::kMillisecond);

}  // namespace
