#include "app/WebPageView.h"

#include <fstream>
#include <iterator>

#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/webview.h>

#include "app/PageScript.h"
#include "app/WebEngine.h"

namespace quillmere {

namespace {

// What the spare view lays out while it stands by: a little of each kind
// of text a page holds.
constexpr std::string_view SparePage =
    "<body><table cellpadding=15><tr><td><span id=quillmere-warm></span>"
    "<h1>John 3</h1><h2>Chapter</h2>\"For God so loved the world, that he gave his only begotten Son, that "
    "whosoever believeth in him should not perish, but have everlasting life.\" (<a href=\"John 3\">John</a> "
    "<a href=\"related:John 3:16\">3:16</a>)<br><b>16</b> [<i>was</i>] <sup>1</sup> 0123456789</td></tr></table>";

// The verse links ("related:Book c:v") the selection touches, and the last
// one before it (the verse the selection starts in), joined by ";".
constexpr const char* SelectedVersesScript =
    "(function(){var s=window.getSelection();if(!s||s.rangeCount==0||s.isCollapsed)return '';"
    "var r=s.getRangeAt(0);var as=document.querySelectorAll('a[href^=\"related:\"]');var out=[];var before='';"
    "for(var i=0;i<as.length;i++){var a=as[i];var h=a.getAttribute('href').substring(8);"
    "if(r.intersectsNode(a))out.push(h);else if(r.comparePoint(a,0)<0)before=h;}"
    "if(before)out.unshift(before);return out.join(';');})()";

}  // namespace

WebPageView::WebPageView(wxWindow* parent, const Preferences& preferences, PageViewListener& listener)
    : preferences_(preferences), listener_(listener) {
    engine::PrepareProcess();
    panel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "pageView");
    panel_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceViews();
        event.Skip();
    });
    panel_->Bind(wxEVT_DESTROY, &WebPageView::Forget, this);
    MakeView(0);
}

// The view's windows go first, while the view their handlers refer to is
// whole: pending calls queued on them go with them.
WebPageView::~WebPageView() {
    for (Surface& surface : surfaces_) DisconnectFromEngine(surface);
    if (panel_) panel_->Destroy();
    panel_ = nullptr;
}

// A window of the view destroyed before the view (its parent went first):
// the view lets go of it and of its engine connections, so nothing of the
// engine's or the toolkit's reaches the view through it any more.
void WebPageView::Forget(wxWindowDestroyEvent& event) {
    const wxObject* gone = event.GetEventObject();
    const bool panelGone = panel_ && gone == panel_;
    for (Surface& surface : surfaces_) {
        if (!surface.web || (!panelGone && gone != surface.web)) continue;
        DisconnectFromEngine(surface);
        surface.web = nullptr;
    }
    if (panelGone) panel_ = nullptr;
    event.Skip();
}

// One web view with our script, message handler and navigation guard.
wxWebView* WebPageView::MakeView(int index) {
    Surface& surface = surfaces_[index];
    surface.owner = this;
    surface.index = index;
    wxWebView* web = wxWebView::New(panel_, wxID_ANY, wxString(), wxPoint(0, 0), panel_->GetClientSize(),
                                    wxWebViewBackendDefault, 0, "htmlWindow");
    surface.web = web;
    engine::ConfigureView(web->GetNativeBackend());
    web->EnableContextMenu(false);
    web->EnableAccessToDevTools(false);
    // The engine's own registration, so the window does not wait for the
    // engine's process to start; the toolkit's where the engine lacks it.
    surface.messageConnection = engine::ConnectMessageHandler(
        web->GetNativeBackend(), PageMessageHandler,
        [](void* from, const char* text) {
            auto* source = static_cast<Surface*>(from);
            source->owner->OnMessage(*source, wxString::FromUTF8(text).utf8_string());
        },
        &surface);
    surface.findConnection = engine::ConnectFindReports(
        web->GetNativeBackend(),
        [](void* from, unsigned count) {
            auto* source = static_cast<Surface*>(from);
            source->owner->OnFound(*source, count);
        },
        &surface);
    web->Bind(wxEVT_DESTROY, &WebPageView::Forget, this);
    if (surface.messageConnection == 0) {
        web->AddScriptMessageHandler(PageMessageHandler);
        web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
                  [this, index](wxWebViewEvent& event) { OnMessage(surfaces_[index], event.GetString().utf8_string()); });
    }
    web->AddUserScript(PageScript(), wxWEBVIEW_INJECT_AT_DOCUMENT_START);
    web->Bind(wxEVT_WEBVIEW_NAVIGATING, [this, index](wxWebViewEvent& event) { OnNavigating(surfaces_[index], event); });
    web->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent& e) { e.Veto(); });
    web->Bind(wxEVT_WEBVIEW_LOADED, [this, index](wxWebViewEvent& event) {
        if (index != current_ && surfaces_[index].loadsAllowed == 0) spareReady_ = true;
        event.Skip();
    });
    return web;
}

void WebPageView::DisconnectFromEngine(Surface& surface) {
    if (surface.web) engine::DisconnectFindReports(surface.web->GetNativeBackend(), surface.findConnection);
    if (surface.messageConnection == 0) return;
    engine::DisconnectMessageHandler(surface.web->GetNativeBackend(), surface.messageConnection);
    surface.messageConnection = 0;
}

wxWindow* WebPageView::Window() const { return panel_; }

// The view in front fills the panel; the other stands just beside it, out
// of sight but drawn as if shown, so the engine lays out and paints a page
// given to it there, and keeps it ready to paint.
void WebPageView::PlaceViews() {
    const wxSize size = panel_->GetClientSize();
    for (const Surface& surface : surfaces_) {
        if (!surface.web) continue;
        const int x = surface.index == inFront_ ? 0 : size.x + 16;
        surface.web->SetSize(x, 0, size.x, size.y);
    }
}

void WebPageView::Focus() {
    WebView()->SetFocus();
    engine::GrabFocus(WebView()->GetNativeBackend());
}

// A page of thousands of verses takes the engine a tenth of a second or more
// to tear down, which would hold up the page after it. So once a long page
// has been shown, a second view stands by with a short page laid out: the page
// after the long one is shown in it, and the long one is emptied out of
// sight afterwards, in its own engine process.
void WebPageView::PrepareSpare() {
    const int spare = 1 - current_;
    if (!surfaces_[spare].web) {
        MakeView(spare);
        PlaceViews();
    }
    spareReady_ = false;
    ++surfaces_[spare].loadsAllowed;
    surfaces_[spare].web->SetPage(wxString::FromUTF8(BuildViewDocument(SparePage, CurrentStyle())), wxString());
}

// The page after a long one goes to the spare view, which comes to the front
// once that page is shown; until then the long page stays in sight.
void WebPageView::SwapIfLong() {
    if (!currentLong_ || !spareReady_) return;
    current_ = 1 - current_;
    currentLong_ = false;
    spareReady_ = false;
    // Emptied once the next page is shown, so the two do not compete.
    spareToEmpty_ = true;
}

// Brings the view of the current page to the front, with the focus if the
// other one had it.
void WebPageView::BringCurrentToFront() {
    if (inFront_ == current_) return;
    wxWindow* old = surfaces_[inFront_].web;
    wxWindow* focus = wxWindow::FindFocus();
    const bool hadFocus = focus && (focus == old || old->IsDescendant(focus));
    inFront_ = current_;
    PlaceViews();
    if (hadFocus) WebView()->SetFocus();
}

wxString WebPageView::StandardFace() {
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
}

double WebPageView::StandardPoints() {
    const double points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    return points > 0 ? points : 10.0;
}

std::string WebPageView::BackgroundImageUrl() const {
    if (!preferences_.HasBackgroundImage()) return {};
    if (imagePath_ != preferences_.backgroundImage) {
        imagePath_ = preferences_.backgroundImage;
        std::ifstream in(imagePath_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        imageUrl_ = bytes.empty() ? std::string() : DataUrl("image/jpeg", bytes);
    }
    return imageUrl_;
}

ViewStyle WebPageView::CurrentStyle() const {
    ViewStyle style;
    style.fontFace = preferences_.fontName;
    style.fontPoints = preferences_.fontSize;
    style.standardFace = StandardFace().utf8_string();
    style.standardPoints = StandardPoints();
    style.background = preferences_.backgroundColour;
    style.backgroundImageUrl = BackgroundImageUrl();
    style.serial = serial_;
    return style;
}

void WebPageView::SetPage(const std::string& html) {
    ++serial_;
    readingMark_.clear();
    if (keepScroll_) {
        pendingScroll_ = scroll_;
        scrollPending_ = true;
        keepScroll_ = false;
    }
    SwapIfLong();
    BuildViewDocument(doc_, html, CurrentStyle());
    const std::size_t firstPart = SplitOffRest(doc_, rest_);
    nextPiece_ = 0;
    currentLong_ = doc_.size() >= LongPageBytes;
    ++surfaces_[current_].loadsAllowed;
    selection_.clear();
    scroll_ = {};
    WebView()->SetPage(wxString::FromUTF8(doc_.data(), firstPart), wxString());
}

void WebPageView::ApplyStyle() { RunScript(StyleScript(CurrentStyle())); }

void WebPageView::KeepScrollOnNextPage() { keepScroll_ = true; }

void WebPageView::ScrollOnNextPage(ScrollPoint at) {
    pendingScroll_ = at;
    scrollPending_ = true;
    keepScroll_ = false;
}

void WebPageView::ScrollTo(ScrollPoint at) { RunScript(ScrollToScript(at)); }

void WebPageView::ScrollBy(int lines, int pages) { RunScript(ScrollByScript(lines, pages)); }

void WebPageView::SelectAll() { RunScript(SelectAllScript); }

wxString WebPageView::VisibleText() const {
    wxString result;
    if (!WebView()->RunScript(VisibleTextScript, &result)) return {};
    return result;
}

void WebPageView::Print() { WebView()->Print(); }

// The selection as it stands now: one made with the keys is never
// reported by the page on its own.
wxString WebPageView::CurrentSelection() const {
    wxString selection;
    if (!WebView() || !WebView()->RunScript("String(window.getSelection())", &selection)) return selection_;
    return selection;
}

std::string WebPageView::SelectedVerseLinks() const {
    wxString result;
    if (!WebView() || !WebView()->RunScript(SelectedVersesScript, &result)) return {};
    return result.utf8_string();
}

// The engine's call, which asks for no answer: the toolkit's waits for one,
// which would reach a web view destroyed meanwhile (the window closed right
// after a script was sent), and wraps the script in a quoted copy for eval,
// which costs seconds for a large piece of a long page.
void WebPageView::RunScript(const std::string& script) const {
    if (engine::RunScriptIgnoringResult(WebView()->GetNativeBackend(), script)) return;
    WebView()->RunScriptAsync(wxString::FromUTF8(script.data(), script.size()));
}

void WebPageView::OnNavigating(Surface& surface, wxWebViewEvent& event) {
    // Only the pages we hand in are loaded; links reach the window through
    // our script, and anything else is stopped here.
    if (surface.loadsAllowed > 0 && event.GetURL() == "about:blank") {
        --surface.loadsAllowed;
        return;
    }
    event.Veto();
}

}  // namespace quillmere
