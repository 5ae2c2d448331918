// What the library page's links ask for ("library:parallel NAME",
// "library:install REPOSITORY NAME", ...) and doing it. The window does the
// transfers on a worker thread with a progress window, the command-line
// tool at once; both through PerformLibraryAction.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "modules/ModuleInstaller.h"
#include "settings/Settings.h"

namespace quillmere {

struct LibraryAction {
    enum class Kind {
        Parallel,       // module: the Bible to show in parallel, "-" for none
        Commentary,     // module: the default commentary
        Refresh,        // repository: fetch its list (network)
        Install,        // repository, module (network)
        Remove,         // module, from the user's folder
        AddRepository,  // repository, address
    };
    Kind kind = Kind::Parallel;
    std::string repository;
    std::string module;
    std::string address;

    // The actions that reach the network.
    bool Transfers() const { return kind == Kind::Refresh || kind == Kind::Install; }
};

inline constexpr std::string_view LibraryActionPrefix = "library:";

// The action of a "library:" query; nothing, with error set, for another
// text.
std::optional<LibraryAction> ParseLibraryAction(std::string_view query, std::string& error);

// Does the action; the message for the library page (what was done, or
// what went wrong). Parallel and Commentary change the settings; the
// others the user's module folder.
std::string PerformLibraryAction(const LibraryAction& action, Settings& settings, const InstallProgress& progress,
                                 const std::atomic<bool>& cancel);

// A commentary that is still installed: the chosen one, else the default
// one (DefaultCommentary); "" when none is installed. Run at start-up.
void UseInstalledCommentary(Settings& settings);

}  // namespace quillmere
