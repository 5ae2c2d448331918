// Installing modules from module repositories through the library's
// install manager, into the user's module folder only. Nothing here
// reaches the network unless called to refresh a repository or to install
// from one, which the program does only when the user asks.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "modules/Modules.h"

namespace quillmere {

struct Repository {
    std::string name;
    std::string address;  // "https://host/folder", as the user gave it
    bool refreshed = false;  // its module list is kept from an earlier refresh
};

// Told how far a transfer has come: fraction 0..1 (-1 when unknown) and
// what is being done.
using InstallProgress = std::function<void(double fraction, std::string_view message)>;

// The result of an install action: "" when it worked, else a message for
// the user.
using InstallError = std::string;

// The repositories of the install manager's configuration in the user's
// module folder. A user without one gets the library's public repository
// written there (it is reached only when the user refreshes it).
std::vector<Repository> Repositories();
// A repository of the user's, by a name and an address http://, https://
// or ftp://host/folder. Nothing is fetched.
InstallError AddRepository(std::string_view name, std::string_view address);

// Fetches the list of modules of the repository (network).
InstallError RefreshRepository(std::string_view repository, const InstallProgress& progress,
                               const std::atomic<bool>& cancel);
// The modules the repository offered when it was last refreshed (no
// network); empty before the first refresh.
std::vector<ModuleInfo> RepositoryModules(std::string_view repository);

// Downloads the module into a staging folder inside the user's module
// folder, checks that the library can open it, and only then moves it in
// (replacing an older copy there). A failed, broken or cancelled download
// leaves the installed modules as they were and nothing behind.
InstallError InstallModule(std::string_view repository, std::string_view module, const InstallProgress& progress,
                           const std::atomic<bool>& cancel);
// Removes a module from the user's module folder (a system module cannot
// be removed here).
InstallError RemoveModule(std::string_view module);

}  // namespace quillmere
