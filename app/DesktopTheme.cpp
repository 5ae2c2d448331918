#include "app/DesktopTheme.h"

#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "app/ToolkitColour.h"

namespace quillmere {

DesktopTheme::DesktopTheme(wxWindow* window, Settings& settings, std::function<void()> showAgain)
    : window_(window), settings_(settings), showAgain_(std::move(showAgain)) {
    window_->Bind(wxEVT_SYS_COLOUR_CHANGED, &DesktopTheme::OnChanged, this);
}

// The window outlives its parts: no change reaches this one once it is gone.
DesktopTheme::~DesktopTheme() { window_->Unbind(wxEVT_SYS_COLOUR_CHANGED, &DesktopTheme::OnChanged, this); }

bool DesktopTheme::Follow() {
    const Colour window = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const Colour text = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    if (!FollowPlatformColours(settings_, window, text)) return false;
    ++switches_;
    showAgain_();
    return true;
}

void DesktopTheme::OnChanged(wxSysColourChangedEvent& event) {
    event.Skip();  // the toolkit's controls follow on their own
    Follow();
}

}  // namespace quillmere
