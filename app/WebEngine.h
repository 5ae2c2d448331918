// The web engine's own calls that the toolkit's web view does not offer, or
// offers only in a slow form. They are looked up at run time, so the program
// builds without the engine's headers; each reports false (or 0) where the
// engine does not have it, and the caller falls back to the toolkit.
#pragma once

#include <string>

namespace quillmere::engine {

// Called before the toolkit starts (and again, harmlessly, before the first
// web view is made): pages are drawn without the GPU compositor (a text page
// gains nothing from it, and setting it up costs the first page a tenth of a
// second or more, and every page's first frame some), the toolkit without
// OpenGL, and the page process uses the C library's allocator. Settings the
// user made in the environment are kept.
void PrepareProcess();

// Opens an address with the user's default browser, without the settings
// PrepareProcess made for the engine; false when the toolkit lacks the calls
// or no program took the address.
bool OpenInBrowser(const std::string& url);

// Page markup runs no script and the developer tools are off.
void ConfigureView(void* nativeView);

// Turns the engine's caret browsing on or off: a caret the arrow keys move
// through the page, selecting with Shift.
void SetCaretBrowsing(void* nativeView, bool on);

// Gives the engine's own widget the keyboard focus, so that the page's
// focused element is the one assistive technologies are told of (the
// toolkit's focus may rest on the widget's frame).
void GrabFocus(void* nativeView);

// Called on the main thread with each message our script posts.
using MessageReceiver = void (*)(void* context, const char* text);

// Registers the script message handler `name`, without waiting for the
// engine's process to start (the toolkit's own registration runs a script
// and waits for it). Returns the connection to pass to
// DisconnectMessageHandler, or 0 when the engine lacks the calls.
unsigned long ConnectMessageHandler(void* nativeView, const char* name, MessageReceiver receive, void* context);
void DisconnectMessageHandler(void* nativeView, unsigned long connection);

// Runs a script in the page without asking for its result; false when the
// engine lacks the call. The toolkit's call wraps the script in a quoted
// copy for eval, which costs seconds for a large piece of a long page.
bool RunScriptIgnoringResult(void* nativeView, const std::string& script);

// Find in page with the engine's find controller. The engine searches while
// the window goes on, and reports on the main thread how many matches the
// page holds (0: none).
using FindReceiver = void (*)(void* context, unsigned count);
struct FindConnection {
    unsigned long found = 0;
    unsigned long failed = 0;
};
FindConnection ConnectFindReports(void* nativeView, FindReceiver receive, void* context);
void DisconnectFindReports(void* nativeView, FindConnection& connection);
// A new search of the text (case ignored, wrapping around), highlighting every
// match and selecting the first (backwards: the last); false where the engine
// lacks the calls.
bool FindText(void* nativeView, const std::string& text, bool backwards);
// The next (or previous) match of the last search.
bool FindNextMatch(void* nativeView, bool backwards);
// No highlights any more; false where the engine lacks the call.
bool EndFind(void* nativeView);

}  // namespace quillmere::engine
