#include "app/QuillmereApp.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include "app/MainWindow.h"
#include "settings/SettingsFile.h"

namespace quillmere {

namespace {

Colour FromWx(const wxColour& c) {
    return Colour{static_cast<std::uint8_t>(c.Red()), static_cast<std::uint8_t>(c.Green()),
                  static_cast<std::uint8_t>(c.Blue())};
}

Quillmere* TheApplication = nullptr;

}  // namespace

GuiSettings& ProgramSettings() {
    static GuiSettings settings;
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

QuillmereForm* OpenMainWindow(GuiSettings& settings, const std::string& firstQuery) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    auto* window = new QuillmereForm(settings, "Quillmere");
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

bool Quillmere::OnInit() {
    TheApplication = this;
    const std::string exe = wxStandardPaths::Get().GetExecutablePath().utf8_string().substr(0, 4095);
    LoadSettings(ProgramSettings(), exe, ToolkitPlatformDefaults());
    OpenMainWindow(ProgramSettings(), startQuery);
    return true;
}

int Quillmere::OnExit() { return 0; }

}  // namespace quillmere
