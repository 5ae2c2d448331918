// Synchronising through a folder: a first join with 10,000 notes, 10,000
// highlights and 1,000 bookmarks (the machine that has them writing them
// out, and an empty machine reading them in), a later sync that carries 10
// changes, the bytes a change takes in a segment, and the folder's size
// after a simulated year of daily use with compaction (reported as
// counters).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "personal/PersonalStore.h"
#include "personal/SyncFolder.h"

namespace {

using namespace quillmere;
namespace fs = std::filesystem;

// Unlike the personal benchmark's folder, this wipes and recreates the named subfolder on every
// call. It returns the path with a trailing slash.
std::string Fresh(const std::string& name) {
    const auto dir = fs::temp_directory_path() / "quillmere-sync-bench" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string() + "/";
}

// This builds 10,000 notes, 10,000 highlights and 1,000 bookmarks, 21,000 records in all. That
// total is the sent count BM_FirstJoinWritingOut checks for.
PersonalData LargeData() {
    PersonalData data;
    const char* colours[] = {"yellow", "green", "blue", "pink", "orange"};
    for (int i = 0; i < 10000; ++i) {
        const VerseIndex v = (i * 3) % VerseCount;
        data.notes.push_back({0, {v, v}, "Note " + std::to_string(i) + std::string(190, 'n'), i, i});
        data.highlights.push_back({(i * 3 + 1) % VerseCount, colours[i % 5]});
    }
    for (int i = 0; i < 1000; ++i) {
        const VerseIndex v = (i * 31) % VerseCount;
        data.bookmarks.push_back({0, {v, v}, "Label " + std::to_string(i), "Folder " + std::to_string(i % 20), i});
    }
    return data;
}

// This counts only regular files, found recursively. The standard iterator throws if the folder
// cannot be opened.
std::uintmax_t FolderBytes(const std::string& folder) {
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) bytes += e.file_size();
    return bytes;
}

void BM_FirstJoinWritingOut(benchmark::State& state) {
    const PersonalData data = LargeData();
    for (auto _ : state) {
        // The fresh folder, store and import are built with timing paused, so only the first
        // Synchronise is measured.
        state.PauseTiming();
        const std::string dir = Fresh("join-out");
        fs::create_directories(dir + "folder");
        PersonalStore store;
        store.Open(dir + "a.sqlite", PersonalStore::Mode::Write);
        store.Import(data);
        state.ResumeTiming();
        const SyncReport r = store.Synchronise({dir + "folder", "a", {}, {}, 32});
        state.PauseTiming();
        // 21,000 is 10,000 notes + 10,000 highlights + 1,000 bookmarks. Any shortfall or a failed
        // report marks the run as an error.
        if (!r.ok || r.sentRecords != 21000) state.SkipWithError("not all records went out");
        state.counters["segment bytes"] = static_cast<double>(FolderBytes(dir + "folder"));
        // This is the folder's total bytes divided by the 21,000 records written.
        state.counters["bytes per change"] = static_cast<double>(FolderBytes(dir + "folder")) / 21000;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstJoinWritingOut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstJoinReadingIn(benchmark::State& state) {
    // Machine "a" writes the folder once, before timing. The braces end its store before the loop,
    // so each timed read starts from that folder alone.
    const std::string dir = Fresh("join-in");
    fs::create_directories(dir + "folder");
    {
        PersonalStore store;
        store.Open(dir + "a.sqlite", PersonalStore::Mode::Write);
        store.Import(LargeData());
        store.Synchronise({dir + "folder", "a", {}, {}, 32});
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration uses a new file name (b0, b1, ...) so no reader database from an earlier
        // iteration is reused.
        const std::string db = dir + "b" + std::to_string(n++) + ".sqlite";
        PersonalStore store;
        store.Open(db, PersonalStore::Mode::Write);
        state.ResumeTiming();
        const SyncReport r = store.Synchronise({dir + "folder", "b", {}, {}, 32});
        state.PauseTiming();
        if (!r.ok || store.Notes().size() != 10000) state.SkipWithError("not all records came in");
        // The store is closed before its file is removed, and both happen with timing paused.
        store.Close();
        fs::remove(db);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstJoinReadingIn)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both machines joined with the large data; each round one makes 10
// changes and syncs, the other syncs (what is timed: both syncs).
void BM_LaterSyncWithTenChanges(benchmark::State& state) {
    // Both joins happen once, untimed, before the loop, so each timed round carries only the new
    // changes.
    const std::string dir = Fresh("later");
    fs::create_directories(dir + "folder");
    PersonalStore a, b;
    a.Open(dir + "a.sqlite", PersonalStore::Mode::Write);
    a.Import(LargeData());
    a.Synchronise({dir + "folder", "a", {}, {}, 32});
    b.Open(dir + "b.sqlite", PersonalStore::Mode::Write);
    b.Synchronise({dir + "folder", "b", {}, {}, 32});
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Round r notes verses r*10 to r*10+9. Over the 20 iterations that covers verses 0 to 199,
        // each round on fresh verses.
        for (int i = 0; i < 10; ++i) a.AddNote({static_cast<VerseIndex>(round * 10 + i), static_cast<VerseIndex>(round * 10 + i)}, "a change of about sixty bytes of text, as notes often are");
        ++round;
        state.ResumeTiming();
        // "a" syncs first so that "b" can read a's ten notes in the same round.
        a.Synchronise({dir + "folder", "a", {}, {}, 32});
        b.Synchronise({dir + "folder", "b", {}, {}, 32});
    }
}
BENCHMARK(BM_LaterSyncWithTenChanges)->Unit(benchmark::kMillisecond)->Iterations(20);

// A year: every day 5 changes on the desktop and 3 on the laptop, each
// synced twice a day; compaction as the program does it.
void BM_YearOfDailyUse(benchmark::State& state) {
    for (auto _ : state) {
        const std::string dir = Fresh("year");
        fs::create_directories(dir + "folder");
        PersonalStore a, b;
        a.Open(dir + "a.sqlite", PersonalStore::Mode::Write);
        b.Open(dir + "b.sqlite", PersonalStore::Mode::Write);
        // Both stores read the same local through lambdas that capture it by reference, so
        // advancing now moves both clocks together.
        std::int64_t now = 1'800'000'000'000LL;
        a.UseWallClock([&] { return now; });
        b.UseWallClock([&] { return now; });
        for (int day = 0; day < 365; ++day) {
            for (int i = 0; i < 5; ++i) {
                // For example, day 2 with i = 3 gives (13 * 7) % VerseCount = verse 91. Odd i
                // writes a note and even i a highlight, so each day has 2 notes and 3 highlights.
                const VerseIndex v = static_cast<VerseIndex>((day * 5 + i) * 7 % VerseCount);
                if (i % 2)
                    a.AddNote({v, v}, "a note of the day, about a hundred bytes long, as the reader writes them at the desk");
                else
                    a.SetHighlight({v, v}, "yellow");
            }
            // The laptop's three bookmarks of a day all go to the verse numbered by the day.
            for (int i = 0; i < 3; ++i) b.AddBookmark({static_cast<VerseIndex>(day), static_cast<VerseIndex>(day)}, "day", "");
            for (int t = 0; t < 2; ++t) {
                // Two 6-hour steps here plus the 12-hour step below add up to 24 hours, so each
                // day moves the clock one day.
                now += 6 * 3600 * 1000;
                a.Synchronise({dir + "folder", "desktop", {}, {}, 32});
                b.Synchronise({dir + "folder", "laptop", {}, {}, 32});
            }
            now += 12 * 3600 * 1000;
        }
        // The counters keep the values from the last iteration, and Iterations(1) makes that the
        // only one.
        state.counters["folder bytes"] = static_cast<double>(FolderBytes(dir + "folder"));
        // 2,920 changes: 5 desktop and 3 laptop changes on each of 365 days.
        state.counters["changes"] = 365 * 8;
    }
}
BENCHMARK(BM_YearOfDailyUse)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
