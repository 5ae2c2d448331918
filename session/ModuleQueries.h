// The queries of the module library: "commentary:REFERENCE", the library
// page "about:library" and its links "library:...".
#pragma once

#include <string>
#include <string_view>

#include "render/LibraryPage.h"
#include "session/Dispatcher.h"

namespace quillmere {

inline constexpr std::string_view CommentaryPrefix = "commentary:";

// Runs the query when it is one of these (shows its page or hands the
// action to the host); false for any other query, which is left as it was.
bool RunModuleQuery(const std::string& query, QueryContext& context);

// What the library page shows, as the modules, the page's settings and the
// repositories are now.
LibraryPageData GatherLibrary(const Page& page, std::string message);

}  // namespace quillmere
