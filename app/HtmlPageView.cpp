#include "app/HtmlPageView.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/fontenum.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include "app/HtmlWordPopup.h"
#include "app/PageHtmlWindow.h"
#include "app/ToolkitColour.h"

namespace quillmere {

namespace {

// A line of the field's Up and Down keys, as in the web view.
constexpr int LinePixels = 40;

// A face of the user's that the toolkit has, else the wide serif the web
// view falls back to, else the toolkit's own.
wxString AvailableFace(const std::string& face) {
    static wxString asked;
    static wxString answer;
    const wxString wanted = wxString::FromUTF8(face);
    if (wanted == asked && !asked.empty()) return answer;
    asked = wanted;
    if (!wanted.empty() && wxFontEnumerator::IsValidFacename(wanted)) {
        answer = wanted;
    } else if (wxFontEnumerator::IsValidFacename("DejaVu Serif")) {
        answer = "DejaVu Serif";
    } else {
        answer.clear();
    }
    return answer;
}

int StandardPoints() {
    const int points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    return points > 0 ? points : 10;
}

}  // namespace

HtmlPageView::HtmlPageView(wxWindow* parent, const Preferences& preferences, PageViewListener& listener)
    : preferences_(preferences), listener_(listener) {
    html_ = new PageHtmlWindow(parent);
    html_->SetLineGap(PlainLineGap);
    html_->linkClicked = [this](const wxString& target) { listener_.PageLinkClicked(target); };
    html_->Bind(wxEVT_KEY_DOWN, &HtmlPageView::OnKeyDown, this);
    html_->Bind(wxEVT_CHAR, &HtmlPageView::OnChar, this);
    // A click gives the page the focus; the second of two quick ones
    // comes as a double click alone.
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) {
        html_->Bind(type, [this](wxMouseEvent& event) {
            html_->SetFocus();
            // Ctrl or Alt + click on a word opens its word study.
            if ((event.ControlDown() || event.AltDown()) && popup_->StudyWordAt(event.GetPosition())) return;
            event.Skip();
        });
    }
    for (const auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                            wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK}) {
        html_->Bind(type, [this](wxScrollWinEvent& event) {
            popup_->Hide();
            event.Skip();
        });
    }
    html_->Bind(wxEVT_LEFT_UP, &HtmlPageView::OnLeftUp, this);
    html_->Bind(wxEVT_RIGHT_UP, &HtmlPageView::OnRightUp, this);
    html_->Bind(wxEVT_MOUSEWHEEL, &HtmlPageView::OnWheel, this);
    html_->Bind(wxEVT_DESTROY, &HtmlPageView::Forget, this);
    popup_ = std::make_unique<HtmlWordPopup>(html_, preferences_, [this](const std::string& query) {
        html_->CallAfter([this, query] { listener_.PageLinkClicked(wxString::FromUTF8(query)); });
    });
    html_->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        if (!event.Dragging()) popup_->PointerAt(event.GetPosition());
    });
    html_->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        popup_->PointerLeft();
    });
    // The pieces come from idle time: one at a time, with the window's
    // input, painting and timers (a timer of ours would starve the others
    // on Windows, where a timer's turn comes only when no other is due)
    // served between them.
    html_->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (!piecesWanted_) return;
        piecesWanted_ = false;
        AddNextPiece();
        if (piecesWanted_) event.RequestMore();
    });
    // Scrolled (by any means) towards the end of what is in: more of it.
    html_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        WantMoreIfNeeded();
    });
    ApplyFontsAndColours();
}

HtmlPageView::~HtmlPageView() {
    piecesWanted_ = false;
    popup_.reset();
    if (html_) {
        html_->Unbind(wxEVT_DESTROY, &HtmlPageView::Forget, this);
        html_->Destroy();
    }
    html_ = nullptr;
}

void HtmlPageView::Forget(wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == html_) {
        piecesWanted_ = false;
        popup_.reset();
        html_ = nullptr;
    }
    event.Skip();
}

wxWindow* HtmlPageView::Window() const { return html_; }

void HtmlPageView::Focus() {
    if (html_) html_->SetFocus();
}

void HtmlPageView::SetPage(const std::string& html) {
    ++serial_;
    if (keepScroll_) {
        pendingScroll_ = ScrollPosition();
        scrollPending_ = true;
        keepScroll_ = false;
    }
    lastPage_ = html;
    BuildPlainViewDocument(doc_, lastPage_, preferences_.backgroundColour, Points());
    selection_.clear();
    Show();
}

wxString HtmlPageView::PieceSource(std::size_t index) const { return wxString::FromUTF8(PieceText(doc_, index)); }

int HtmlPageView::Points() const { return preferences_.fontSize > 0 ? preferences_.fontSize : StandardPoints(); }

void HtmlPageView::ApplyFontsAndColours() {
    if (!html_) return;
    const std::array<int, 7> sizes = PlainFontSizes(Points());
    html_->GetParser()->SetFonts(AvailableFace(preferences_.fontName), wxString(), sizes.data());
    html_->SetBackgroundColour(ToWx(preferences_.backgroundColour));
}

void HtmlPageView::ApplyBackground() {
    html_->SetBackgroundColour(ToWx(preferences_.backgroundColour));
    if (!preferences_.HasBackgroundImage()) {
        image_ = wxBitmap();
        imagePath_.clear();
    } else if (imagePath_ != preferences_.backgroundImage) {
        imagePath_ = preferences_.backgroundImage;
        wxLogNull quiet;
        wxImage image;
        image_ = image.LoadFile(wxString::FromUTF8(imagePath_)) ? wxBitmap(image) : wxBitmap();
    }
    html_->SetBackgroundImage(image_);
    html_->Refresh(false);
}

// The page shown again in the new fonts and colours, where it was.
void HtmlPageView::ApplyStyle() {
    if (!html_) return;
    ApplyFontsAndColours();
    pendingScroll_ = ScrollPosition();
    scrollPending_ = true;
    // Built again for the background's theme colours.
    BuildPlainViewDocument(doc_, lastPage_, preferences_.backgroundColour, Points());
    Show();
}

void HtmlPageView::ScrollOnNextPage(ScrollPoint at) {
    pendingScroll_ = at;
    scrollPending_ = true;
    keepScroll_ = false;
}

void HtmlPageView::ScrollTo(ScrollPoint at) {
    if (!html_) return;
    int unitX = 1;
    int unitY = 1;
    html_->GetScrollPixelsPerUnit(&unitX, &unitY);
    html_->Scroll(unitX > 0 ? at.x / unitX : 0, unitY > 0 ? at.y / unitY : 0);
}

void HtmlPageView::ScrollBy(int lines, int pages) {
    if (!html_) return;
    int unitX = 1;
    int unitY = 1;
    html_->GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY < 1) return;
    // Whole scroll steps, the nearest to the distance, at least one.
    const int pixels = lines * LinePixels + pages * html_->GetClientSize().y * 9 / 10;
    int steps = (pixels + (pixels >= 0 ? unitY / 2 : -unitY / 2)) / unitY;
    if (steps == 0 && pixels != 0) steps = pixels > 0 ? 1 : -1;
    int x = 0;
    int y = 0;
    html_->GetViewStart(&x, &y);
    html_->Scroll(-1, std::max(0, y + steps));
}

ScrollPoint HtmlPageView::ScrollPosition() const {
    if (!html_) return {};
    int unitX = 0;
    int unitY = 0;
    html_->GetScrollPixelsPerUnit(&unitX, &unitY);
    int x = 0;
    int y = 0;
    html_->GetViewStart(&x, &y);
    return {x * unitX, y * unitY};
}

wxString HtmlPageView::CurrentSelection() const {
    if (!html_ || !html_->HasSelection()) return {};
    return html_->SelectionToText();
}

std::string HtmlPageView::SelectedVerseLinks() const { return html_ ? html_->SelectedVerseLinks() : std::string(); }

void HtmlPageView::SelectAll() {
    if (!html_) return;
    html_->SelectAll();
    selection_ = html_->SelectionToText();
    html_->Refresh(false);
}

wxString HtmlPageView::VisibleText() const { return html_ ? html_->ToText() : wxString(); }

void HtmlPageView::StudyPopupWord() { popup_->StudyShownWord(); }

void HtmlPageView::Print() {
    if (!html_) return;
    wxHtmlEasyPrinting printing("Quillmere", wxGetTopLevelParent(html_));
    const std::array<int, 7> sizes = PlainFontSizes(Points());
    printing.SetFonts(AvailableFace(preferences_.fontName), wxString(), sizes.data());
    printing.PrintText(wxString::FromUTF8(doc_.text));
}

}  // namespace quillmere
