/*
 * Parses a "library:" query into a verb and its space-separated arguments, checks the count
 * against a table of forms, and carries out the action. Parallel and commentary choices change the
 * settings; the rest call the module installer and turn its error text into the page's message.
 * UseInstalledCommentary keeps the commentary setting pointing at an installed commentary.
 */
#include "session/LibraryActions.h"

#include <vector>

namespace quillmere {

namespace {

// Splits on spaces only and drops runs of them: "  install  R  M" gives three words, and a tab
// stays inside a word.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::optional<LibraryAction> ParseLibraryAction(std::string_view query, std::string& error) {
    error.clear();
    if (!query.starts_with(LibraryActionPrefix)) {
        error = "Not a library action.";
        return std::nullopt;
    }
    // The verb is the first word, so each form's count includes it: "library:install R M" has
    // three words.
    const std::vector<std::string_view> w = Words(query.substr(LibraryActionPrefix.size()));
    using Kind = LibraryAction::Kind;
    struct Form {
        std::string_view verb;
        Kind kind;
        std::size_t words;
        std::string_view usage;
    };
    static constexpr Form forms[] = {
        {"parallel", Kind::Parallel, 2, "library:parallel MODULE (or - for none)"},
        {"commentary", Kind::Commentary, 2, "library:commentary MODULE"},
        {"refresh", Kind::Refresh, 2, "library:refresh REPOSITORY"},
        {"install", Kind::Install, 3, "library:install REPOSITORY MODULE"},
        {"remove", Kind::Remove, 2, "library:remove MODULE"},
        {"add", Kind::AddRepository, 3, "library:add NAME ADDRESS"},
    };
    for (const Form& f : forms) {
        // An empty word list skips every form and ends at the unknown-action message.
        if (w.empty() || w[0] != f.verb) continue;
        // A known verb with the wrong count gives its usage; "library:install R" has two words
        // where three are needed.
        if (w.size() != f.words) {
            error = "Write it as " + std::string(f.usage) + ".";
            return std::nullopt;
        }
        LibraryAction a;
        a.kind = f.kind;
        switch (f.kind) {
            case Kind::Refresh: a.repository = w[1]; break;
            case Kind::Install: a.repository = w[1], a.module = w[2]; break;
            case Kind::AddRepository: a.repository = w[1], a.address = w[2]; break;
            // Parallel, Commentary and Remove take their module from the second word.
            default: a.module = w[1]; break;
        }
        return a;
    }
    error = "Unknown library action. The library page's links are: parallel, commentary, refresh, install, remove; "
            "library:add NAME ADDRESS adds a repository.";
    return std::nullopt;
}

std::string PerformLibraryAction(const LibraryAction& a, Settings& settings, const InstallProgress& progress,
                                 const std::atomic<bool>& cancel) {
    using Kind = LibraryAction::Kind;
    switch (a.kind) {
        case Kind::Parallel: {
            if (a.module == "-") {
                DropParallelBible(settings);
                return "No parallel Bible is shown now.";
            }
            // The module name is stored as a path under ParallelModulePrefix; on failure the load
            // error is read before the parallel Bible is dropped, with a generic message when it
            // is empty.
            if (ChooseParallelBible(settings, std::string(ParallelModulePrefix) + a.module))
                return a.module + " is shown in parallel now.";
            const std::string error = settings.parallelBible.LoadError();
            DropParallelBible(settings);
            return error.empty() ? a.module + " cannot be read." : error;
        }
        case Kind::Commentary: {
            const auto module = FindModule(a.module);
            if (!module || module->kind != ModuleKind::Commentary)
                return "No commentary named \"" + a.module + "\" is installed.";
            settings.preferences.commentary = a.module;
            return a.module + " is the default commentary now.";
        }
        case Kind::Refresh: {
            const InstallError e = RefreshRepository(a.repository, progress, cancel);
            return e.empty() ? "The list of " + a.repository + " is up to date." : e;
        }
        case Kind::Install: {
            const InstallError e = InstallModule(a.repository, a.module, progress, cancel);
            return e.empty() ? a.module + " is installed." : e;
        }
        case Kind::Remove: {
            // Compared before removal; the settings change only after RemoveModule succeeds, so a
            // failed removal leaves them as they were.
            const bool wasParallel = settings.preferences.parallelBible == std::string(ParallelModulePrefix) + a.module;
            const InstallError e = RemoveModule(a.module);
            if (!e.empty()) return e;
            if (wasParallel) DropParallelBible(settings);
            // A removed default commentary falls back through UseInstalledCommentary.
            if (settings.preferences.commentary == a.module) UseInstalledCommentary(settings);
            return a.module + " is removed.";
        }
        case Kind::AddRepository: {
            const InstallError e = AddRepository(a.repository, a.address);
            return e.empty() ? "The repository " + a.repository + " is added; refresh it to see its modules." : e;
        }
    }
    // Reached only by a kind the switch does not list; the message is then empty.
    return {};
}

void UseInstalledCommentary(Settings& settings) {
    std::string& commentary = settings.preferences.commentary;
    // NoCommentary is a choice that is kept; an empty or uninstalled one is replaced by
    // DefaultCommentary, and the setting is cleared when no modules can be read.
    if (commentary == NoCommentary) return;
    // Without the plugin no module can be read: no heading links to one.
    if (!ModulesMayBeAvailable()) {
        commentary.clear();
        return;
    }
    if (!commentary.empty()) {
        const auto module = FindModule(commentary);
        if (module && module->kind == ModuleKind::Commentary) return;
    }
    commentary = DefaultCommentary();
}

}  // namespace quillmere
