// The library page ("about:library"): the installed Bibles, commentaries
// and dictionaries, what is done with them, and the module repositories a
// user can install more from.
#pragma once

#include <string>
#include <vector>

#include "modules/ModuleInstaller.h"
#include "modules/Modules.h"
#include "render/Page.h"

namespace quillmere {

struct LibraryRepository {
    Repository repository;
    std::vector<ModuleInfo> modules;  // from its last refresh
};

// Everything the page shows, gathered before.
struct LibraryPageData {
    bool available = true;              // modules can be read
    std::string unavailable;            // else why not, one sentence
    std::vector<ModuleInfo> installed;
    std::string parallelModule;         // the Bible module shown in parallel, "" for none
    std::string commentary;             // the default commentary
    std::vector<LibraryRepository> repositories;
    std::vector<std::string> folders;   // the module folders read
    std::string message;                // the outcome of the last library action, "" for none
};

// The page, in the single layout.
void LibraryPage(Page& page, const LibraryPageData& data);

}  // namespace quillmere
