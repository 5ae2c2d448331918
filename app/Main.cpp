// quillmere: the desktop program. "quillmere QUERY" opens the window with
// that query instead of the welcome page.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/app.h>

#include "Version.h"
#include "app/QuillmereApp.h"
#include "app/PageViewWindow.h"

// With NO_MAIN the toolkit supplies no main function of its own; the main below reads the
// arguments itself and then starts the toolkit through wxEntry.
wxIMPLEMENT_APP_NO_MAIN(quillmere::QuillmereApp);

namespace {

constexpr const char* Usage =
    "usage: quillmere [QUERY...]\n"
    "\n"
    "Opens the Quillmere window. With QUERY (the arguments joined by spaces)\n"
    "the window opens on that query instead of the welcome page, for example\n"
    "  quillmere 'John 3:16'\n"
    "  quillmere related:jn 3:16\n"
    "\n"
    "  --version  the program's version\n"
    "  --help     this text\n";

bool HasDisplay() {
#if defined(__WXGTK__) && !defined(__WINDOWS__)
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset; either an X11 or a Wayland display is enough to continue.
    return (x && *x) || (wayland && *wayland);
#else
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    std::string query;
    // Flags are recognised at any position, and each "--" is dropped wherever it appears. All
    // other arguments are joined by single spaces, so quillmere John 3:16 gives the query "John
    // 3:16".
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quillmere %s\n", std::string(quillmere::QuillmereVersion).c_str());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--") == 0) continue;
        if (!query.empty()) query += ' ';
        query += argv[i];
    }
    if (!HasDisplay()) {
        std::fputs("quillmere: no display to open the window on (DISPLAY is not set); "
                   "start it on a desktop, or under xvfb-run for a virtual display\n",
                   stderr);
        return 1;
    }
    quillmere::PreparePageViewProcess();
    auto* app = new quillmere::QuillmereApp;
    app->startQuery = query;
    wxApp::SetInstance(app);
    // Only the program name is passed on, so the words of the query are never read as toolkit
    // options.
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
