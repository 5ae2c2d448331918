// The welcome page and the help page.
#pragma once

#include <string>
#include <string_view>

#include "render/Page.h"

namespace quillmere {

// The date of the release of the built-in data and pages, as "YYYYMMDD":
// shown after "Version:" on the welcome page and passed to the update check.
// Not the program's version (QuillmereVersion, from the build).
inline constexpr std::string_view DataReleaseDate = "20150430";

// The program's web site; every address of the fixed pages lies there.
inline constexpr std::string_view WebSite = "https://quillmere.example.org";

// The update check, told which release is asking.
std::string UpdateCheckAddress();
// Bibles in other languages, to be loaded as a parallel Bible.
std::string OtherBiblesAddress();
// Pages on the two screencast programs the help page suggests.
std::string WindowsScreencastAddress();
std::string LinuxScreencastAddress();

// Welcome text (title, version, sources, a line on the program's price).
// Written in the single layout even beside a parallel Bible; the books table
// usually follows it in the same page.
void WelcomePage(Page& page);

// How to search, how to view verses, and general usage, with an example
// link for every kind of query. Written in the single layout.
void HelpPage(Page& page);

}  // namespace quillmere
