// The main window's top bar: the banner, Back, Forward, the search field,
// Search, Bookmark, Settings and Help in one row of the window, placed by hand when
// the window's size changes (the banner switches at 950 pixels), and over a
// background image painted on a darkened band cut from its top.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <wx/string.h>

#include "session/Shortcuts.h"
#include "settings/Settings.h"

class wxBitmapButton;
class wxBoxSizer;
class wxColour;
class wxComboBox;
class wxFrame;
class wxPaintEvent;
class wxStaticBitmap;
class wxWindow;

namespace quillmere {

class TopBar {
public:
    // What the buttons do.
    struct Actions {
        std::function<void()> back;
        std::function<void()> forward;
        std::function<void()> search;
        std::function<void()> settings;
        std::function<void()> help;
        std::function<void()> bookmark;
    };

    // The controls are the window's own children, in the row the sizer holds.
    TopBar(wxFrame& window, wxBoxSizer* row, Settings& settings, Actions actions);
    TopBar(const TopBar&) = delete;
    TopBar& operator=(const TopBar&) = delete;

    wxStaticBitmap* Banner() const { return banner_; }
    wxComboBox* Field() const { return field_; }
    wxBitmapButton* HelpButton() const { return help_; }

    // The window's colour without a background image.
    static wxColour Orange();
    // The window and the buttons orange (no background image).
    void ApplyOrangeBackground();
    // The height the bar takes, with its border.
    int Height() const;
    // After a size change: the banner for the window's width, or the field
    // a third of the window wide with the buttons after it moved along.
    void Fit();
    // The band and the controls' bitmaps over a background image; called
    // from the window's paint handler.
    void Paint(wxPaintEvent& event);

private:
    // A button called name, whose tool tip also names the keys of the
    // shortcut action it shares (none: the name alone).
    wxBitmapButton* MakeButton(const char* icon, const wxString& name, std::function<void()> action,
                               std::optional<ShortcutAction> keys = std::nullopt);
    // The six buttons, in their order.
    std::array<wxWindow*, 6> Buttons() const;
    void SwitchBanner(bool wide);

    wxFrame& window_;
    wxBoxSizer* row_;
    Settings& settings_;
    wxStaticBitmap* banner_ = nullptr;
    wxComboBox* field_ = nullptr;
    wxBitmapButton* back_ = nullptr;
    wxBitmapButton* forward_ = nullptr;
    wxBitmapButton* search_ = nullptr;
    wxBitmapButton* bookmark_ = nullptr;
    wxBitmapButton* settingsButton_ = nullptr;
    wxBitmapButton* help_ = nullptr;
    std::string painted_;  // what the controls' bitmaps were last painted for
};

}  // namespace quillmere
