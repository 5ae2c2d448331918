// The one script of ours that runs in every page of the page view, the
// scripts the view runs in the page, and the way the view writes text into
// them.
#pragma once

#include <string>
#include <string_view>

#include "render/ViewDocument.h"
#include "session/History.h"

namespace quillmere {

// The name under which the script posts its messages to the window.
inline constexpr const char* PageMessageHandler = "quillmere";

// Reports what the window needs (link targets exactly as written, mouse
// buttons with the selection, Ctrl + wheel, keys, scrolling, the moment the
// page is laid out) and takes the rest of a long page in pieces. The keys it
// keeps from the web view are the window's shortcuts (session/Shortcuts.h).
const std::string& PageScript();

// The fonts, the background colour and image applied to the page in place.
std::string StyleScript(const ViewStyle& style);
// Scrolls to the place (laying out the blocks above it first), or by lines
// of 40 pixels and by pages.
std::string ScrollToScript(ScrollPoint at);
std::string ScrollByScript(int lines, int pages);
// Selects the whole page and reports the selection as "selectall".
extern const char* const SelectAllScript;
extern const char* const ClearSelectionScript;
// The page's text as the user sees it.
extern const char* const VisibleTextScript;
// Adds a piece of a long page at its end (into `out`, whose memory is
// reused), and says that all pieces of the page with this serial are in.
void PieceScript(std::string& out, std::string_view html);
std::string PiecesDoneScript(unsigned long serial);

// Appends a JavaScript string literal for any text.
void AppendJsString(std::string& out, std::string_view text);
std::string JsString(std::string_view text);

}  // namespace quillmere
