// The plugin's side: the library's calls handed to the program, and the
// program's verse numbering lent to the library files built into it.
#include <exception>
#include <new>

#include "modules/ModulesPlugin.h"

namespace quillmere {

namespace {

// Set by quillmere_modules_plugin before it hands out the call table. The three built-in verse
// functions at the end of this file use it without a check, so they only work after a successful
// entry call.
const ModulesPluginHost* host = nullptr;

std::string Failure(const std::exception& e) { return std::string("The module library failed: ") + e.what(); }

// Each call catches what the library or the standard library throws: an
// exception must not cross into the program, which has a C++ runtime of its
// own.
template <typename Result, typename Call>
Result Guarded(Call&& call, Result onFailure(const std::string&)) {
    try {
        return call();
    } catch (const std::exception& e) {
        // Turns an exception into the failure value of the call. A read returns an empty text that
        // carries the message as its error; a list call returns an empty list.
        return onFailure(Failure(e));
    } catch (...) {
        return onFailure("The module library failed.");
    }
}

std::vector<ModuleInfo> NoModules(const std::string&) { return {}; }
std::vector<Repository> NoRepositories(const std::string&) { return {}; }
// The message becomes the InstallError itself, so a failed add, refresh, install or remove reports
// the library's exception text.
InstallError AsError(const std::string& message) { return message; }
ModuleBibleText BibleError(const std::string& message) { return {{}, message}; }
CommentaryText CommentaryError(const std::string& message) {
    CommentaryText text;
    text.error = message;
    return text;
}
DictionaryEntry DictionaryError(const std::string& message) {
    DictionaryEntry entry;
    entry.error = message;
    return entry;
}

// The table is aggregate-initialized, so the entries must stay in the member order of
// ModulesPluginCalls. Each lambda fills the member at its position.
const ModulesPluginCalls calls = {
    [] { return Guarded([] { return InstalledModules(); }, NoModules); },
    [] {
        // reloadModules returns nothing, so it cannot go through Guarded. Any exception is
        // swallowed here and not reported.
        try {
            ReloadModules();
        } catch (...) {
        }
    },
    [](std::string_view name) { return Guarded([&] { return ReadBibleModule(name); }, BibleError); },
    [](std::string_view name, const std::vector<VerseIndex>& verses) {
        return Guarded([&] { return ReadCommentary(name, verses); }, CommentaryError);
    },
    [](std::string_view name, std::string_view word) {
        return Guarded([&] { return ReadDictionaryEntry(name, word); }, DictionaryError);
    },
    [] { return Guarded([] { return Repositories(); }, NoRepositories); },
    [](std::string_view name, std::string_view address) {
        return Guarded([&] { return AddRepository(name, address); }, AsError);
    },
    [](std::string_view repository, const InstallProgress& progress, const std::atomic<bool>& cancel) {
        return Guarded([&] { return RefreshRepository(repository, progress, cancel); }, AsError);
    },
    [](std::string_view repository) { return Guarded([&] { return RepositoryModules(repository); }, NoModules); },
    [](std::string_view repository, std::string_view module, const InstallProgress& progress,
       const std::atomic<bool>& cancel) {
        return Guarded([&] { return InstallModule(repository, module, progress, cancel); }, AsError);
    },
    [](std::string_view module) { return Guarded([&] { return RemoveModule(module); }, AsError); },
};

}  // namespace

// These forward to the program's own numbering, so library code built into the plugin uses the
// program's verse order and book names.
VerseIndex BuiltInVerseIndex(int book, int chapter, int verse) { return host->builtInVerseIndex(book, chapter, verse); }
VerseNumber BuiltInVerseNumber(VerseIndex v) { return host->builtInVerseNumber(v); }
std::string_view BuiltInBookName(int book) { return host->builtInBookName(book); }

}  // namespace quillmere

// Returns null when the program and the plugin disagree on the interface number or the table
// layout, or when the host or any of its three functions is missing. The loader reads null as a
// plugin of another version.
extern "C" __attribute__((visibility("default"))) const quillmere::ModulesPluginCalls* quillmere_modules_plugin(
    int interface, std::size_t layout, const quillmere::ModulesPluginHost* host) {
    using namespace quillmere;
    if (interface != ModulesPluginInterface || layout != ModulesPluginLayout || !host) return nullptr;
    if (!host->builtInVerseIndex || !host->builtInVerseNumber || !host->builtInBookName) return nullptr;
    // Stored only after every check has passed, so a refused call leaves any earlier host in
    // place.
    quillmere::host = host;
    return &calls;
}
