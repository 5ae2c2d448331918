// The welcome page and the help page.
#pragma once

#include <span>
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

// Welcome text (title, version, sources, a line of queries to try, a line
// on the program's price). Written in the single layout even beside a
// parallel Bible; the books table usually follows it in the same page. The
// commentary example stands in the line only while a commentary is chosen
// (the preferences, settled at start-up: the page asks no module library).
void WelcomePage(Page& page);

// The part of the help page a key is told in, beside the list of all keys.
enum class HelpTopic {
    General,   // moving, the field, the window
    FontSize,
    Copy,      // copy with reference
    PageMenu,
    Personal,  // bookmarks, highlights, notes
    Dictionary,  // a word looked up in the dictionaries
    Plans,     // reading plans
    Journal,   // the journal of study notes
    Keyboard,  // the page without a mouse: focus, caret, the word popup
    ReadAloud,
};

// One line of the help page's keys: the keys as a reader is told them
// ("Ctrl+plus", "Ctrl+L, F6") and what they do.
struct HelpKey {
    std::string keys;
    std::string what;
    HelpTopic topic = HelpTopic::General;
};

// How to search, how to view verses, how to study the text, general usage
// and the keys, with an example link for every kind of query. The keys
// come from the caller (the window's shortcut table), in their order.
// Written in the single layout.
void HelpPage(Page& page, std::span<const HelpKey> keys = {});

}  // namespace quillmere
