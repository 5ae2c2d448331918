#include "app/WebPageView.h"

#include <fstream>
#include <iterator>
#include <sstream>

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

ScrollPoint ParsePoint(const wxString& text) {
    ScrollPoint p;
    long x = 0;
    long y = 0;
    const wxString xs = text.BeforeFirst(',');
    const wxString ys = text.AfterFirst(',');
    if (xs.ToLong(&x)) p.x = static_cast<int>(x);
    if (ys.ToLong(&y)) p.y = static_cast<int>(y);
    return p;
}

}  // namespace

WebPageView::WebPageView(wxWindow* parent, const Preferences& preferences, PageViewListener& listener)
    : preferences_(preferences), listener_(listener) {
    engine::PrepareProcess();
    panel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "pageView");
    panel_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceViews();
        event.Skip();
    });
    MakeView(0);
}

WebPageView::~WebPageView() {
    for (Surface& surface : surfaces_) DisconnectFromEngine(surface);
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
            source->owner->OnMessage(*source, wxString::FromUTF8(text));
        },
        &surface);
    surface.findConnection = engine::ConnectFindReports(
        web->GetNativeBackend(),
        [](void* from, unsigned count) {
            auto* source = static_cast<Surface*>(from);
            source->owner->OnFound(*source, count);
        },
        &surface);
    web->Bind(wxEVT_DESTROY, [this, index](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == surfaces_[index].web) DisconnectFromEngine(surfaces_[index]);
        event.Skip();
    });
    if (surface.messageConnection == 0) {
        web->AddScriptMessageHandler(PageMessageHandler);
        web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
                  [this, index](wxWebViewEvent& event) { OnMessage(surfaces_[index], event.GetString()); });
    }
    web->AddUserScript(PageScript, wxWEBVIEW_INJECT_AT_DOCUMENT_START);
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

void WebPageView::Focus() { WebView()->SetFocus(); }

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
    if (keepScroll_) {
        pendingScroll_ = scroll_;
        scrollPending_ = true;
        keepScroll_ = false;
    }
    SwapIfLong();
    BuildViewDocument(doc_, html, CurrentStyle());
    const std::size_t firstPart = SplitOffRest();
    currentLong_ = doc_.size() >= LongPageBytes;
    ++surfaces_[current_].loadsAllowed;
    selection_.clear();
    scroll_ = {};
    WebView()->SetPage(wxString::FromUTF8(doc_.data(), firstPart), wxString());
}

void WebPageView::SetBackgroundColour(Colour) {
    // The colour is part of the document SetPage builds.
}

void WebPageView::ApplyBackgroundImage() {
    // The image is part of the document SetPage builds.
}

void WebPageView::ApplyStyle() {
    const ViewStyle style = CurrentStyle();
    const double points = style.fontPoints > 0 ? style.fontPoints : style.standardPoints;
    std::ostringstream js;
    js << "(function(){var s=document.body?document.body.style:null;if(!s)return;"
       << "s.fontSize='" << points << "pt';"
       << "s.fontFamily=" << JsString(CssFontFamily(style.fontFace, style.standardFace)) << ";";
    js << "document.documentElement.style.backgroundColor='" << style.background.ToHtml() << "';"
       << "s.backgroundColor='" << style.background.ToHtml() << "';";
    if (!style.backgroundImageUrl.empty()) {
        js << "s.backgroundImage='url(\"" << style.backgroundImageUrl << "\")';";
    } else {
        js << "s.backgroundImage='none';";
    }
    js << "})();";
    RunScript(js.str());
}

void WebPageView::KeepScrollOnNextPage() { keepScroll_ = true; }

void WebPageView::ScrollOnNextPage(ScrollPoint at) {
    pendingScroll_ = at;
    scrollPending_ = true;
    keepScroll_ = false;
}

void WebPageView::ScrollTo(ScrollPoint at) {
    RunScript("window.__quillmereScrollTo && window.__quillmereScrollTo(" + std::to_string(at.x) + "," +
              std::to_string(at.y) + ");");
}

void WebPageView::ScrollBy(int lines, int pages) {
    RunScript("window.scrollBy(0," + std::to_string(lines) + "*40+" + std::to_string(pages) +
              "*Math.max(40,window.innerHeight-40));");
}

void WebPageView::SelectAll() {
    // The answer arrives as a "selectall" message.
    RunScript(
        "window.getSelection().selectAllChildren(document.body);"
        "window.webkit.messageHandlers.quillmere.postMessage('selectall\\n'+String(window.getSelection()));");
}

wxString WebPageView::VisibleText() const {
    wxString result;
    if (!WebView()->RunScript("document.body ? document.body.innerText : ''", &result)) return {};
    return result;
}

void WebPageView::Print() { WebView()->Print(); }

void WebPageView::RunScript(const std::string& script) const {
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

void WebPageView::OnMessage(const Surface& from, const wxString& message) {
    // The view out of sight is only emptying out its page.
    if (from.index != current_) return;
    const wxString kind = message.BeforeFirst('\n');
    const wxString rest = message.AfterFirst('\n');
    if (kind == "link") {
        listener_.PageLinkClicked(rest);
    } else if (kind == "leftup") {
        selection_ = rest;
        listener_.PageLeftUp();
    } else if (kind == "rightup") {
        selection_ = rest;
        listener_.PageRightUp();
    } else if (kind == "selectall") {
        selection_ = rest;
        listener_.PageLeftUp();
    } else if (kind == "zoom") {
        listener_.PageCtrlWheel(rest == "1" ? 1 : -1);
    } else if (kind == "key") {
        const wxString mods = rest.BeforeFirst('\n');
        const wxString key = rest.AfterFirst('\n');
        listener_.PageKey(key, mods.Contains("c"), mods.Contains("a"), mods.Contains("s"));
    } else if (kind == "scroll") {
        scroll_ = ParsePoint(rest);
    } else if (kind == "shown") {
        unsigned long serial = 0;
        if (!rest.ToULong(&serial) || serial != serial_) return;
        surfaces_[current_].loadsAllowed = 0;
        firstShownSerial_ = serial;
        BringCurrentToFront();
        if (nextPiece_ < rest_.size()) {
            SendRest();
            return;
        }
        Complete(serial);
    } else if (kind == "complete") {
        unsigned long serial = 0;
        if (!rest.ToULong(&serial) || serial != serial_) return;
        Complete(serial);
    }
}

// A long page's first screen comes alone; the rest follows in pieces, each
// a stretch of the document. Returns the length of the first part.
std::size_t WebPageView::SplitOffRest() {
    rest_.clear();
    nextPiece_ = 0;
    if (doc_.size() < FirstPartBytes) return doc_.size();
    constexpr std::string_view block = "<div class=\"qm-block\"";
    std::size_t cut = doc_.find(block);
    for (int i = 0; i < FirstPartBlocks && cut != std::string::npos; ++i) cut = doc_.find(block, cut + 1);
    if (cut == std::string::npos) return doc_.size();
    std::size_t from = cut;
    while (from < doc_.size()) {
        std::size_t to = doc_.find(block, from + PieceBytes);
        if (to == std::string::npos) to = doc_.size();
        rest_.push_back({from, to - from});
        from = to;
    }
    return cut;
}

// One piece at a time, each from the event loop, so the window answers
// input between them.
void WebPageView::SendRest() {
    if (nextPiece_ >= rest_.size()) return;
    const unsigned long serial = serial_;
    const Piece piece = rest_[nextPiece_++];
    script_.clear();
    script_ += "window.__quillmereAppend(";
    AppendJsString(script_, std::string_view(doc_).substr(piece.from, piece.length));
    script_ += ");";
    RunLargeScript(script_);
    if (nextPiece_ >= rest_.size()) {
        RunScript("window.__quillmereAppendDone(" + std::to_string(serial) + ");");
        return;
    }
    WebView()->CallAfter([this, serial] {
        if (serial == serial_) SendRest();
    });
}

void WebPageView::RunLargeScript(const std::string& script) const {
    if (!engine::RunScriptIgnoringResult(WebView()->GetNativeBackend(), script)) RunScript(script);
}

void WebPageView::Complete(unsigned long serial) {
    if (scrollPending_) {
        scrollPending_ = false;
        scroll_ = pendingScroll_;
        if (pendingScroll_ != ScrollPoint{}) ScrollTo(pendingScroll_);
    }
    shownSerial_ = serial;
    if (spareToEmpty_ || (currentLong_ && !surfaces_[1 - current_].web)) {
        spareToEmpty_ = false;
        WebView()->CallAfter([this] { PrepareSpare(); });
    }
    listener_.PageShown();
}

}  // namespace quillmere
