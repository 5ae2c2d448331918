// The top bar: its controls, their places on every size change, and over a
// background image a darkened band cut from the top of the image, repeated
// across the window, with the banner and the buttons drawn over it.
#include "app/TopBar.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "app/AccessibleName.h"
#include "app/Images.h"
#include "session/Shortcuts.h"
#include "session/WindowRules.h"

namespace quillmere {

namespace {

// The background image as loaded from its file, kept while the path stays.
const wxImage& BackgroundImage(const Settings& settings) {
    // Function statics shared by every call: the file is read again only when the path changes,
    // and an empty path leaves an invalid image.
    static std::string path;
    static wxImage image;
    if (path != settings.preferences.backgroundImage) {
        path = settings.preferences.backgroundImage;
        image = wxImage();
        if (!path.empty()) {
            // wxLogNull silences the toolkit's error message for the failed load.
            wxLogNull quiet;  // a file that is no readable JPEG simply gives no band
            image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG);
        }
    }
    return image;
}

wxImage Band(const wxImage& background, int width) {
    // The band is black (cleared) and at least 1 pixel wide; it stays black when there is no
    // usable image.
    wxImage band(std::max(width, 1), BandHeight, true);
    if (!background.IsOk() || background.GetWidth() <= 0 || background.GetHeight() <= 0) return band;
    // The strip spans the full image width and StripHeight rows from its top.
    wxImage strip = background.GetSubImage(wxRect(0, 0, background.GetWidth(), StripHeight(background.GetHeight())));
    DarkenPixels(strip.GetData(), static_cast<std::size_t>(strip.GetWidth()) * strip.GetHeight());
    // The strip is tiled left to right. With width 1000 and a 400-pixel strip, copies go at 0, 400
    // and 800, and the last is clipped by Paste. A width of 0 or less pastes nothing.
    for (int x = 0; x < width; x += strip.GetWidth()) band.Paste(strip, x, 0);
    return band;
}

// The part of the band behind a control, with the picture drawn over it.
wxBitmap OverBand(const wxImage& band, const wxRect& at, const wxImage& picture, const wxPoint& offset) {
    // Only the part of the control's rectangle that lies on the band is copied; the rest of the
    // piece stays black.
    const wxRect inside = at.Intersect(wxRect(0, 0, band.GetWidth(), band.GetHeight()));
    wxImage piece(std::max(at.width, 1), std::max(at.height, 1), true);
    // The copy is offset into the piece. For a control at x = -3, inside.x is 0 and the copy lands
    // at 3.
    if (!inside.IsEmpty()) piece.Paste(band.GetSubImage(inside), inside.x - at.x, inside.y - at.y);
    // Blending keeps the band visible through the picture's transparent pixels.
    piece.Paste(picture, offset.x, offset.y, wxIMAGE_ALPHA_BLEND_COMPOSE);
    return wxBitmap(piece);
}

}  // namespace

wxColour TopBar::Orange() { return wxColour(255, 153, 0); }

TopBar::TopBar(wxFrame& window, wxBoxSizer* row, Settings& settings, Actions actions)
    : window_(window), row_(row), settings_(settings) {
    // Wide or narrow is chosen from the stored window width, the same test Fit and Paint use.
    banner_ = new wxStaticBitmap(&window_, wxID_ANY, BannerBundle(UseWideBanner(settings_.preferences.window.width)),
                                 wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    row_->Add(banner_, 0, wxALL, 5);
    back_ = MakeButton("icon-back", "Back", std::move(actions.back), ShortcutAction::Back);
    forward_ = MakeButton("icon-forward", "Forward", std::move(actions.forward), ShortcutAction::Forward);

    // The field is a third of the window wide. A 1200-pixel window, for example, gives a 400-pixel
    // field.
    field_ = new wxComboBox(&window_, wxID_ANY, wxString(), wxDefaultPosition,
                            wxSize(settings_.preferences.window.width / 3, 35), 0, nullptr,
                            wxCB_DROPDOWN | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB, wxDefaultValidator, "comboBox");
    row_->Add(field_, 0, wxALL, 5);
    const wxString fieldTip = "Type verses or keywords to search and hit [Enter]";
    field_->SetToolTip(fieldTip);
    SetAccessibleName(field_, fieldTip);
    field_->SetFont(wxFont(13, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

    search_ = MakeButton("icon-search", "Search", std::move(actions.search));
    bookmark_ = MakeButton("icon-bookmark", "Bookmark the passage shown or the verses selected",
                           std::move(actions.bookmark), ShortcutAction::Bookmark);
    settingsButton_ = MakeButton("icon-settings", "Settings", std::move(actions.settings));
    help_ = MakeButton("icon-help", "Help", std::move(actions.help), ShortcutAction::Help);
    // With a background image, Paint draws the background instead.
    if (!settings_.preferences.HasBackgroundImage()) ApplyOrangeBackground();
}

wxBitmapButton* TopBar::MakeButton(const char* icon, const wxString& name, std::function<void()> action,
                                   std::optional<ShortcutAction> keys) {
    auto* button = new wxBitmapButton(&window_, wxID_ANY, IconBundle(icon, settings_.platform.windowTextColour),
                                      wxDefaultPosition, wxSize(35, 35), wxBU_AUTODRAW | wxBORDER_NONE,
                                      wxDefaultValidator, "button");
    button->Bind(wxEVT_BUTTON, [action = std::move(action)](wxCommandEvent&) { action(); });
    // The tool tip names the button's keys as the shortcut table has them.
    const std::string keyText = keys ? ShortcutKeysText(*keys) : std::string();
    // With keys, the tool tip reads as the name followed by the keys in parentheses; an empty key
    // text leaves the name alone.
    button->SetToolTip(keyText.empty() ? name : name + " (" + wxString::FromUTF8(keyText) + ")");
    button->SetLabel(name);  // the accessible name where the toolkit takes it from the label
    SetAccessibleName(button, name);
    row_->Add(button, 0, wxALL, 5);
    return button;
}

// Left-to-right order. Paint's place key and its fit check walk the buttons in this order.
std::array<wxWindow*, 6> TopBar::Buttons() const {
    return {back_, forward_, search_, bookmark_, settingsButton_, help_};
}

void TopBar::ApplyOrangeBackground() {
    window_.SetBackgroundColour(Orange());
    for (wxWindow* w : Buttons()) {
        w->SetBackgroundColour(Orange());
    }
}

int TopBar::Height() const { return row_->GetSize().y + 10; }

void TopBar::SwitchBanner(bool wide) {
    const int before = banner_->GetSize().x;
    banner_->SetBitmap(BannerBundle(wide));
    banner_->SetSize(banner_->GetBestSize());
    // The field and every button move by the change in banner width. For a banner that grows from
    // 300 to 500, everything moves 200 to the right; the buttons also keep search_'s row.
    const int shift = banner_->GetSize().x - before;
    const int ybar = search_->GetPosition().y;
    field_->Move(field_->GetPosition().x + shift, field_->GetPosition().y);
    for (wxWindow* w : Buttons()) w->Move(w->GetPosition().x + shift, ybar);
    const wxSize bar = row_->GetSize();
    // The whole bar area is erased and repainted so the old banner leaves no trace.
    window_.RefreshRect(wxRect(0, 0, bar.x, bar.y), true);
}

void TopBar::Fit() {
    const int ybar = search_->GetPosition().y;
    const int bannerWidth = banner_->GetSize().x;
    // The banner is switched only when the banner shown disagrees with the width. Otherwise the
    // field is resized and only the four controls to its right move by its change d; Back and
    // Forward sit before the field. For example, a field growing from 300 to 400 pixels moves them
    // 100 to the right.
    if (ShowsNarrowBanner(bannerWidth) && UseWideBanner(settings_.preferences.window.width)) {
        SwitchBanner(true);
    } else if (ShowsWideBanner(bannerWidth) && !UseWideBanner(settings_.preferences.window.width)) {
        SwitchBanner(false);
    } else {
        const int before = field_->GetSize().x;
        field_->SetSize(settings_.preferences.window.width / 3, 30);
        const int d = field_->GetSize().x - before;
        for (wxWindow* w : {static_cast<wxWindow*>(search_), static_cast<wxWindow*>(bookmark_),
                            static_cast<wxWindow*>(settingsButton_), static_cast<wxWindow*>(help_)}) {
            w->Move(w->GetPosition().x + d, ybar);
        }
    }
}

void TopBar::Paint(wxPaintEvent& event) {
    // The paint DC is made before any return, because a paint handler must create one even when it
    // draws nothing.
    wxPaintDC dc(&window_);
    if (!settings_.preferences.HasBackgroundImage()) {
        event.Skip();
        return;
    }
    const int clientWidth = window_.GetClientSize().x;
    // The band is rebuilt on every paint from the cached image.
    const wxImage band = Band(BackgroundImage(settings_), clientWidth);
    dc.DrawBitmap(wxBitmap(band), 0, 0);

    // New bitmaps make the controls, and so the window, paint again: they are
    // set only when the band or a control's place has changed since.
    std::string now = settings_.preferences.backgroundImage + "|" + std::to_string(clientWidth) + "|" +
                      std::to_string(UseWideBanner(settings_.preferences.window.width));
    // The key is the image path, the client width, the banner choice and each control's x, y and
    // width. An unchanged key leaves the bitmaps alone, since setting them would trigger another
    // paint and so repaint without end.
    const auto addPlace = [&now](const wxWindow* c) {
        const wxRect r = c->GetRect();
        now += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width);
    };
    addPlace(banner_);
    for (const wxWindow* c : Buttons()) addPlace(c);
    if (now == painted_) {
        event.Skip();
        return;
    }
    painted_ = std::move(now);

    const struct {
        wxWindow* control;
        const char* icon;
    } controls[] = {{banner_, nullptr},         {back_, "icon-back"},         {forward_, "icon-forward"},
                    {search_, "icon-search"}, {bookmark_, "icon-bookmark"}, {settingsButton_, "icon-settings"},
                    {help_, "icon-help"}};
    for (const auto& c : controls) {
        const wxRect at = c.control->GetRect();
        // Stops at the first control that would cross the right edge. With a client width of 800,
        // a control at x 780 and 35 wide gives 765 < 780, so it and every control after it keep
        // their old bitmaps.
        if (clientWidth - at.width < at.x) break;  // does not fit: this and the rest stay as they are
        // The banner has no icon: its image is drawn over the band at its current bitmap size.
        if (!c.icon) {
            const wxImage banner =
                LoadImage(UseWideBanner(settings_.preferences.window.width) ? "banner-wide" : "banner-narrow");
            const wxRect area(at.GetPosition(), banner_->GetBitmap().GetSize());
            banner_->SetBitmap(OverBand(band, area, banner, wxPoint(0, 0)));
            continue;
        }
        const wxImage icon = TintImage(LoadImage(c.icon), settings_.platform.windowTextColour);
        // The icon is centred in the button. A 35-pixel button with a 24-pixel icon gives an
        // offset of 17 - 12 = 5.
        const wxPoint centre(at.width / 2 - icon.GetWidth() / 2, at.height / 2 - icon.GetHeight() / 2);
        static_cast<wxBitmapButton*>(c.control)->SetBitmap(OverBand(band, at, icon, centre));
    }
    // Skip passes the event on to the window's other paint handling.
    event.Skip();
}

}  // namespace quillmere
