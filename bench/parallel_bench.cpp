// A parallel Bible in another language: loading a full file of 31,102 lines,
// and keyword searches with the parallel pass over it. The files are made
// from the built-in text: one in Latin letters with accents (every "o" an
// "ó", every "n" an "ñ", every "e" after a consonant an "é"), one in Hebrew
// letters (every letter a-z one of them), so that every byte of its words
// lies beyond ASCII.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "data/VerseStore.h"
#include "search/KeywordSearch.h"
#include "search/SearchQuery.h"
#include "settings/ParallelBible.h"

namespace quillmere {
namespace {

bool IsVowel(char c) {
    c = static_cast<char>(c | 0x20);
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

std::string Accented(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'o')
            out += "\xC3\xB3";  // ó
        else if (c == 'n')
            out += "\xC3\xB1";  // ñ
        else if (c == 'e' && i > 0 && (text[i - 1] | 0x20) >= 'a' && (text[i - 1] | 0x20) <= 'z' && !IsVowel(text[i - 1]))
            out += "\xC3\xA9";  // é
        else
            out += c;
    }
    return out;
}

// a-z (either case) to the Hebrew letters U+05D0.. (27 of them, final forms
// included), two bytes each.
std::string Hebrew(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const char lower = static_cast<char>(c | 0x20);
        if (lower >= 'a' && lower <= 'z') {
            const int code = 0x05D0 + (lower - 'a');
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += c;
        }
    }
    return out;
}

template <typename Transform>
std::string WriteParallelFile(const std::string& name, Transform transform) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    std::ofstream out(path, std::ios::binary);
    for (VerseIndex v = 0; v < VerseCount; ++v) {
        const VerseAddress a = SplitVerseString(VerseTable[v]);
        out << transform(a.book) << ' ' << a.chapter << ':' << a.verse << ' ' << transform(a.text) << '\n';
    }
    return path.string();
}

const std::string& AccentedFile() {
    static const std::string path = WriteParallelFile("quillmere-bench-accented.qmpar", Accented);
    return path;
}

const std::string& HebrewFile() {
    static const std::string path = WriteParallelFile("quillmere-bench-hebrew.qmpar", Hebrew);
    return path;
}

void LoadFile(benchmark::State& state, const std::string& (*file)()) {
    ParallelBible bible;
    const std::string path = file();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bible.Load(path));
    }
}

// The whole search (both passes) with the parallel Bible loaded, or
// without it for the built-in pass alone.
void Search(benchmark::State& state, const std::string& (*file)(), const std::string& text, bool loaded) {
    Preferences preferences;
    preferences.extensiveSearch = false;
    ParallelBible bible;
    if (loaded) bible.Load(file());
    TimeSearch(state, text, preferences, bible);
}

BENCHMARK_CAPTURE(LoadFile, accented, AccentedFile)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFile, hebrew, HebrewFile)->Unit(benchmark::kMillisecond);

// "lord": 7,000 verses or so in each text; the parallel pass checks every verse.
BENCHMARK_CAPTURE(Search, lord_builtin_only, AccentedFile, std::string("lord"), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, lord_accented_typed_plain, AccentedFile, std::string("lord"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, lord_accented_typed_accented, AccentedFile, std::string("l\xC3\xB3rd"), true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, lord_hebrew, HebrewFile, Hebrew("lord"), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, phrase_the_lord_accented, AccentedFile, "\"" + Accented("the lord") + "\"", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, the_hebrew, HebrewFile, Hebrew("the"), true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillmere
