// The welcome page and the help page.
#pragma once

#include <string>
#include <string_view>

#include "render/Page.h"

namespace quillmere {

// The date of the release of the built-in data and pages, as "YYYYMMDD":
// shown after "Version:" on the welcome page. Not the program's version
// (QuillmereVersion, from the build).
inline constexpr std::string_view DataReleaseDate = "20150430";

// How this copy is updated, shown beside the version: there is no update
// check of the program's own.
inline constexpr std::string_view UpdateNote =
    "Updates come with your package manager (the Debian package) or from the installer's site (Windows)";

// Bibles in other languages and commentaries: the library page.
inline constexpr std::string_view LibraryQuery = "about:library";
// The sites of the two screencast programs the help page suggests.
inline constexpr std::string_view WindowsScreencastAddress = "https://obsproject.com/";
inline constexpr std::string_view LinuxScreencastAddress = "https://www.maartenbaert.be/simplescreenrecorder/";

// Welcome text (title, version, sources, a line on the program's price).
// Written in the single layout even beside a parallel Bible; the books table
// usually follows it in the same page.
void WelcomePage(Page& page);

// How to search, how to view verses, and general usage, with an example
// link for every kind of query. Written in the single layout.
void HelpPage(Page& page);

}  // namespace quillmere
