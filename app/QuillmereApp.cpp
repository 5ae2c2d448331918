#include "app/QuillmereApp.h"

#include <csignal>
#include <vector>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include "app/MainWindow.h"
#include "app/RuntimeCall.h"
#include "app/ToolkitColour.h"
#include "session/WindowRules.h"
#include "settings/SettingsFile.h"

namespace quillmere {

namespace {

// The session ending (or a plain kill) closes the window the ordinary way,
// so its settings are saved. The toolkit's main loop delivers the signal;
// looked up at run time so the program needs no headers of that library.
void CloseOnTerminate() {
#if defined(__WXGTK__) && defined(__UNIX__)
    using SignalAdd = unsigned (*)(int, int (*)(void*), void*);
    const auto add = RuntimeCall<SignalAdd>("g_unix_signal_add");
    if (!add) return;
    add(SIGTERM, [](void*) -> int {
        if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr) top->Close(true);
        wxWakeUpIdle();  // the window goes at the next idle time
        return 0;  // once
    }, nullptr);
#endif
}

// The window's place from the settings file, onto the screen as it is now
// (a file written on a larger screen, or with a display since removed).
void FitWindowOnScreen(Settings& settings) {
    std::vector<ScreenArea> displays;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetClientArea();
        displays.push_back(ScreenArea{area.x, area.y, area.width, area.height});
    }
    settings.preferences.window = FitOnScreen(settings.preferences.window, displays);
}

}  // namespace

Settings& ProgramSettings() {
    static Settings settings;
    return settings;
}

PlatformDefaults ToolkitPlatformDefaults() {
    PlatformDefaults p;
    p.windowColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    p.windowTextColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    if (wxDisplay::GetCount() > 0) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        p.clientArea = ScreenArea{area.x, area.y, area.width, area.height};
    }
    return p;
}

MainWindow* OpenMainWindow(Settings& settings, const std::string& firstQuery) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    auto* window = new MainWindow(settings, "Quillmere");
    const std::string query = firstQuery.empty() ? std::string("about:welcome") : firstQuery;
    window->RunQuery(query);
    const wxString entry = wxString::FromUTF8(query);
    window->Field()->ChangeValue(entry);
    window->AddFirstEntry(entry);
    if (!firstQuery.empty()) window->SetTitle(entry + " - Quillmere");
    window->Show();
    window->Field()->SetFocus();
    window->Field()->SelectAll();
    return window;
}

bool QuillmereApp::OnInit() {
    CloseOnTerminate();
    const std::string exe = wxStandardPaths::Get().GetExecutablePath().utf8_string().substr(0, 4095);
    LoadSettings(ProgramSettings(), exe, ToolkitPlatformDefaults());
    UseInstalledCommentary(ProgramSettings());
    FitWindowOnScreen(ProgramSettings());
    OpenMainWindow(ProgramSettings(), startQuery);
    return true;
}

}  // namespace quillmere
