// The one script of ours that runs in every page of the page view, and
// the way the view writes text into the scripts it runs there.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// The name under which the script posts its messages to the window.
inline constexpr const char* PageMessageHandler = "quillmere";

// Reports what the window needs (link targets exactly as written, mouse
// buttons with the selection, Ctrl + wheel, keys, scrolling, the moment the
// page is laid out) and takes the rest of a long page in pieces.
extern const char* const PageScript;

// Appends a JavaScript string literal for any text.
void AppendJsString(std::string& out, std::string_view text);
std::string JsString(std::string_view text);

}  // namespace quillmere
