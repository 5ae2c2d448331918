// The window's size: the top bar laid out by hand on every size change, the
// banner switched at 950 pixels, and the "view:" sizes.
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "app/Images.h"
#include "app/MainWindow.h"
#include "session/WindowRules.h"

namespace quillmere {

// Swaps in the wide or narrow banner and resizes it to its best size. The search field and the top
// bar's buttons then move by the change in width: from 300 to 500 pixels they move 200 right, and
// a negative change moves them left. The buttons take the search button's y. The top bar's area is
// repainted with its background erased.
void QuillmereForm::SwitchBanner(bool wide) {
    const int before = Banner->GetSize().x;
    Banner->SetBitmap(BannerBundle(wide));
    Banner->SetSize(Banner->GetBestSize());
    const int shift = Banner->GetSize().x - before;
    const int ybar = SearchButton->GetPosition().y;
    SearchField->Move(SearchField->GetPosition().x + shift, SearchField->GetPosition().y);
    for (wxWindow* w : TopBarButtons()) w->Move(w->GetPosition().x + shift, ybar);
    const wxSize bar = TopBarSizer->GetSize();
    RefreshRect(wxRect(0, 0, bar.x, bar.y), true);
}

// Returns early until the page view and the banner exist. The window's rectangle is saved only
// when the window is neither full screen nor minimised, so the saved size stays the normal one.
void QuillmereForm::OnWindowSize(wxSizeEvent&) {
    if (!PageView || !Banner) return;
    const wxRect r = GetRect();
    if (!IsFullScreen() && !IsIconized()) {
        settings_.preferences.window = {r.x, r.y, r.width, r.height};
    }
    const wxSize client = GetClientSize();
    const int ybar = SearchButton->GetPosition().y;
    const int bannerWidth = Banner->GetSize().x;
    const int barHeight = TopBarSizer->GetSize().y + 10;  // with its border
    const int findHeight = findBar_->IsShown() ? findBar_->GetBestSize().y : 0;
    const wxPoint pageAt = PageView->Window()->GetPosition();
    // The page takes the client width, and the client height less the bar and the shown find bar,
    // never below 0.
    PageView->Window()->SetSize(pageAt.x, pageAt.y, client.x, std::max(0, client.y - barHeight - findHeight));
    if (findHeight > 0) findBar_->SetSize(0, client.y - findHeight, client.x, findHeight);

    // The banner's present width tells which banner is shown. It is switched when the saved window
    // width calls for the other one.
    if (ShowsNarrowBanner(bannerWidth) && UseWideBanner(settings_.preferences.window.width)) {
        SwitchBanner(true);
    } else if (ShowsWideBanner(bannerWidth) && !UseWideBanner(settings_.preferences.window.width)) {
        SwitchBanner(false);
    } else {
        const int before = SearchField->GetSize().x;
        // Otherwise the search field gets a third of the saved width, 400 pixels for a width of
        // 1200. The three buttons after it move by the change.
        SearchField->SetSize(settings_.preferences.window.width / 3, 30);
        const int d = SearchField->GetSize().x - before;
        for (wxWindow* w : {static_cast<wxWindow*>(SearchButton), static_cast<wxWindow*>(SettingsButton),
                            static_cast<wxWindow*>(HelpButton)}) {
            w->Move(w->GetPosition().x + d, ybar);
        }
    }
}

void QuillmereForm::ApplySize() {
    const ScreenArea& window = settings_.preferences.window;
    SetSize(window.x, window.y, window.width, window.height, wxSIZE_AUTO);
    wxSizeEvent made(GetSize());
    // Lays the window out at once with a made size event, without waiting for the toolkit's own.
    OnWindowSize(made);
}

void QuillmereForm::ToggleFullScreen() { ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_ALL); }

void QuillmereForm::ApplyWindowSize(std::string_view name) {
    // Every named size puts the window at 0,0. A name VideoSizeByName doesn't know keeps the width
    // and height but is still applied there.
    settings_.preferences.window.x = 0;
    settings_.preferences.window.y = 0;
    if (name == FullScreenName) {
        ToggleFullScreen();
        return;
    }
    if (const auto size = VideoSizeByName(name)) {
        settings_.preferences.window.width = size->width;
        settings_.preferences.window.height = size->height;
    }
    ApplySize();
}

}  // namespace quillmere
