// The top bar over a background image: a darkened band cut from the top of
// the image, repeated across the window, with the banner and the buttons
// drawn over it.
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/statbmp.h>

#include "app/Images.h"
#include "app/MainWindow.h"
#include "session/WindowRules.h"

namespace quillmere {

namespace {

// The background image as loaded from its file, kept while the path stays.
const wxImage& BackgroundImage(const Settings& settings) {
    static std::string path;
    static wxImage image;
    if (path != settings.preferences.backgroundImage) {
        path = settings.preferences.backgroundImage;
        image = wxImage();
        if (!path.empty()) {
            wxLogNull quiet;  // a file that is no readable JPEG simply gives no band
            image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG);
        }
    }
    return image;
}

wxImage Band(const wxImage& background, int width) {
    wxImage band(std::max(width, 1), BandHeight, true);
    if (!background.IsOk() || background.GetWidth() <= 0 || background.GetHeight() <= 0) return band;
    wxImage strip = background.GetSubImage(wxRect(0, 0, background.GetWidth(), StripHeight(background.GetHeight())));
    DarkenPixels(strip.GetData(), static_cast<std::size_t>(strip.GetWidth()) * strip.GetHeight());
    for (int x = 0; x < width; x += strip.GetWidth()) band.Paste(strip, x, 0);
    return band;
}

// The part of the band behind a control, with the picture drawn over it.
wxBitmap OverBand(const wxImage& band, const wxRect& at, const wxImage& picture, const wxPoint& offset) {
    const wxRect inside = at.Intersect(wxRect(0, 0, band.GetWidth(), band.GetHeight()));
    wxImage piece(std::max(at.width, 1), std::max(at.height, 1), true);
    if (!inside.IsEmpty()) piece.Paste(band.GetSubImage(inside), inside.x - at.x, inside.y - at.y);
    piece.Paste(picture, offset.x, offset.y, wxIMAGE_ALPHA_BLEND_COMPOSE);
    return wxBitmap(piece);
}

}  // namespace

void QuillmereForm::OnPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    if (!settings_.preferences.HasBackgroundImage()) {
        event.Skip();
        return;
    }
    const int clientWidth = GetClientSize().x;
    const wxImage band = Band(BackgroundImage(settings_), clientWidth);
    dc.DrawBitmap(wxBitmap(band), 0, 0);

    // New bitmaps make the controls, and so the window, paint again: they are
    // set only when the band or a control's place has changed since.
    std::string now = settings_.preferences.backgroundImage + "|" + std::to_string(clientWidth) + "|" +
                      std::to_string(UseWideBanner(settings_.preferences.window.width));
    const auto addPlace = [&now](const wxWindow* c) {
        const wxRect r = c->GetRect();
        now += "|" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width);
    };
    addPlace(Banner);
    for (const wxWindow* c : TopBarButtons()) addPlace(c);
    if (now == paintedTopBar_) {
        event.Skip();
        return;
    }
    paintedTopBar_ = std::move(now);

    const struct {
        wxWindow* control;
        const char* icon;
    } controls[] = {{Banner, nullptr},         {BackButton, "icon-back"},         {ForwardButton, "icon-forward"},
                    {SearchButton, "icon-search"}, {SettingsButton, "icon-settings"}, {HelpButton, "icon-help"}};
    for (const auto& c : controls) {
        const wxRect at = c.control->GetRect();
        if (clientWidth - at.width < at.x) break;  // does not fit: this and the rest stay as they are
        if (!c.icon) {
            const wxImage banner =
                LoadImage(UseWideBanner(settings_.preferences.window.width) ? "banner-wide" : "banner-narrow");
            const wxRect area(at.GetPosition(), Banner->GetBitmap().GetSize());
            Banner->SetBitmap(OverBand(band, area, banner, wxPoint(0, 0)));
            continue;
        }
        const wxImage icon = TintImage(LoadImage(c.icon), settings_.platform.windowTextColour);
        const wxPoint centre(at.width / 2 - icon.GetWidth() / 2, at.height / 2 - icon.GetHeight() / 2);
        static_cast<wxBitmapButton*>(c.control)->SetBitmap(OverBand(band, at, icon, centre));
    }
    event.Skip();
}

}  // namespace quillmere
