// The application object: settings first, then the main window with its
// first page.
#pragma once

#include <string>

#include <wx/app.h>

#include "settings/Settings.h"

namespace quillmere {

class MainWindow;

// The platform's colours and screen, read from the toolkit.
PlatformDefaults ToolkitPlatformDefaults();

// Creates the main window, runs the first query ("about:welcome", or the
// one given) as the first history entry, and shows the window.
MainWindow* OpenMainWindow(Settings& settings, const std::string& firstQuery);

class QuillmereApp : public wxApp {
public:
    bool OnInit() override;

    // The query given on the command line, run instead of the welcome page.
    std::string startQuery;
};

// The program-wide settings record.
Settings& ProgramSettings();

}  // namespace quillmere
