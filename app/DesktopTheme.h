// Follows the desktop's light or dark theme while the program runs: when
// the toolkit reports that the system colours changed (GTK's theme or its
// dark preference), the page's colours that followed the desktop follow the
// new ones (a colour the reader chose stays), and the window shows its page
// again in them, where it was.
#pragma once

#include <functional>

#include "settings/Settings.h"

class wxWindow;
class wxSysColourChangedEvent;

namespace quillmere {

class DesktopTheme {
public:
    // showAgain: shows the current page again in the new colours, keeping
    // its scroll position.
    DesktopTheme(wxWindow* window, Settings& settings, std::function<void()> showAgain);
    ~DesktopTheme();
    DesktopTheme(const DesktopTheme&) = delete;
    DesktopTheme& operator=(const DesktopTheme&) = delete;

    // Reads the desktop's colours now and follows them; true when the
    // page's colours changed.
    bool Follow();
    // How many times the page was shown again for a change of theme.
    int Switches() const { return switches_; }

private:
    void OnChanged(wxSysColourChangedEvent& event);

    wxWindow* window_;
    Settings& settings_;
    std::function<void()> showAgain_;
    int switches_ = 0;
};

}  // namespace quillmere
