#include "app/WebPageView.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <wx/settings.h>
#include <wx/webview.h>

#include "app/WebEngine.h"

namespace quillmere {

namespace {

constexpr const char* MessageHandler = "quillmere";

// Our one script in the page. It runs in every page we load, before the
// page's own markup (which may not run script at all), and reports what the
// window needs: link targets exactly as written in the page, mouse buttons
// with the selection, Ctrl + wheel, keys, scrolling, and the moment the page
// is laid out.
constexpr const char* PageScript = R"JS(
(function () {
  if (window.__quillmere) return;
  window.__quillmere = true;
  var post = function (m) { window.webkit.messageHandlers.quillmere.postMessage(m); };
  var selection = function () { return String(window.getSelection()); };
  document.addEventListener('click', function (e) {
    var a = e.target && e.target.closest ? e.target.closest('a') : null;
    if (!a) return;
    e.preventDefault();
    if (e.button === 0 && a.hasAttribute('href')) post('link\n' + a.getAttribute('href'));
  }, true);
  document.addEventListener('auxclick', function (e) { e.preventDefault(); }, true);
  document.addEventListener('mouseup', function (e) {
    if (e.button === 0) post('leftup\n' + selection());
  }, true);
  // The right button: the engine reports it as the context menu's request
  // (its own menu is off), not always as a button release.
  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
    post('rightup\n' + selection());
  }, true);
  document.addEventListener('wheel', function (e) {
    if (!e.ctrlKey) return;
    e.preventDefault();
    post('zoom\n' + (e.deltaY > 0 ? '-1' : '1'));
  }, { capture: true, passive: false });
  document.addEventListener('keydown', function (e) {
    var k = e.key;
    var mods = (e.ctrlKey ? 'c' : '') + (e.altKey ? 'a' : '') + (e.shiftKey ? 's' : '');
    if (e.ctrlKey && !e.altKey && (k === 'a' || k === 'A')) {
      e.preventDefault();
      window.getSelection().selectAllChildren(document.body);
      post('selectall\n' + selection());
      return;
    }
    var printable = k.length === 1 && k.charCodeAt(0) > 32 && k.charCodeAt(0) < 126;
    var mine = (e.ctrlKey || e.altKey) ? /^(ArrowLeft|ArrowRight|[fFlLpPqQ+=\-0_])$/.test(k)
                                        : (printable || /^(F1|F6|Escape|Enter|Backspace)$/.test(k));
    if (mine) e.preventDefault();
    post('key\n' + mods + '\n' + k);
  }, true);
  var scrollQueued = false;
  window.addEventListener('scroll', function () {
    if (scrollQueued) return;
    scrollQueued = true;
    requestAnimationFrame(function () {
      scrollQueued = false;
      post('scroll\n' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY));
    });
  }, true);
  window.addEventListener('load', function () {
    var meta = document.querySelector('meta[name="quillmere-page"]');
    var serial = meta ? meta.getAttribute('content') : '0';
    requestAnimationFrame(function () {
      requestAnimationFrame(function () { post('shown\n' + serial); });
    });
  });
  // The rest of a long page arrives in pieces after its first screen is
  // shown; each piece is added in a task of its own so input keeps flowing.
  var pieces = [];
  var adding = false;
  var addNext = function () {
    if (!pieces.length) { adding = false; return; }
    var p = pieces.shift();
    if (p.done) {
      post('complete\n' + p.serial);
    } else {
      var cell = document.getElementsByTagName('td')[0];
      if (cell) cell.insertAdjacentHTML('beforeend', p.html);
    }
    setTimeout(addNext, 0);
  };
  var queue = function (p) {
    pieces.push(p);
    if (!adding) { adding = true; setTimeout(addNext, 0); }
  };
  window.__quillmereAppend = function (html) { queue({ html: html }); };
  window.__quillmereAppendDone = function (serial) { queue({ done: true, serial: serial }); };
  window.__quillmereScrollTo = function (x, y) {
    var blocks = document.getElementsByClassName('qm-block');
    for (var i = 0; i < blocks.length; ++i) {
      if (blocks[i].offsetTop > y + window.innerHeight) break;
      blocks[i].style.contentVisibility = 'visible';
    }
    window.scrollTo(x, y);
    post('scroll\n' + Math.round(window.scrollX) + ',' + Math.round(window.scrollY));
  };
})();
)JS";

// Appends a JavaScript string literal for any text.
void AppendJsString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + text.size() / 16 + 2);
    out += '\'';
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '<': out += "\\x3c"; break;
            default: out += c;
        }
    }
    out += '\'';
}

std::string JsString(std::string_view text) {
    std::string out;
    AppendJsString(out, text);
    return out;
}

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

WebPageView::WebPageView(wxWindow* parent, GuiSettings& settings, PageViewListener& listener)
    : settings_(settings), listener_(listener) {
    engine::PrepareProcess();
    web_ = wxWebView::New(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxWebViewBackendDefault,
                          0, "htmlWindow");
    engine::ConfigureView(web_->GetNativeBackend());
    web_->EnableContextMenu(false);
    web_->EnableAccessToDevTools(false);
    // The engine's own registration, so the window does not wait for the
    // engine's process to start; the toolkit's where the engine lacks it.
    messageConnection_ = engine::ConnectMessageHandler(
        web_->GetNativeBackend(), MessageHandler,
        [](void* view, const char* text) { static_cast<WebPageView*>(view)->OnMessage(wxString::FromUTF8(text)); },
        this);
    web_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == web_) DisconnectMessages();
        event.Skip();
    });
    if (messageConnection_ == 0) {
        web_->AddScriptMessageHandler(MessageHandler);
        web_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED,
                   [this](wxWebViewEvent& event) { OnMessage(event.GetString()); });
    }
    web_->AddUserScript(PageScript, wxWEBVIEW_INJECT_AT_DOCUMENT_START);
    web_->Bind(wxEVT_WEBVIEW_NAVIGATING, &WebPageView::OnNavigating, this);
    web_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [](wxWebViewEvent& e) { e.Veto(); });
}

WebPageView::~WebPageView() { DisconnectMessages(); }

void WebPageView::DisconnectMessages() {
    if (messageConnection_ == 0) return;
    engine::DisconnectMessageHandler(web_->GetNativeBackend(), messageConnection_);
    messageConnection_ = 0;
}

wxWindow* WebPageView::Window() const { return web_; }

wxString WebPageView::StandardFace() {
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
}

double WebPageView::StandardPoints() {
    const double points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize();
    return points > 0 ? points : 10.0;
}

std::string WebPageView::BackgroundImageUrl() const {
    if (!settings_.HasBackgroundImage || settings_.htmlbackgroundimage.empty()) return {};
    if (imagePath_ != settings_.htmlbackgroundimage) {
        imagePath_ = settings_.htmlbackgroundimage;
        std::ifstream in(imagePath_, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        imageUrl_ = bytes.empty() ? std::string() : DataUrl("image/jpeg", bytes);
    }
    return imageUrl_;
}

ViewStyle WebPageView::CurrentStyle() const {
    ViewStyle style;
    style.fontFace = settings_.fontname;
    style.fontPoints = settings_.fontsize;
    style.standardFace = StandardFace().utf8_string();
    style.standardPoints = StandardPoints();
    style.background = settings_.bgcolor;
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
    BuildViewDocument(doc_, html, CurrentStyle());
    const std::size_t firstPart = SplitOffRest();
    ++pageLoadsAllowed_;
    selection_.clear();
    scroll_ = {};
    web_->SetPage(wxString::FromUTF8(doc_.data(), firstPart), wxString());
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
    if (!web_->RunScript("document.body ? document.body.innerText : ''", &result)) return {};
    return result;
}

long WebPageView::Find(const wxString& text, bool backwards) {
    int flags = wxWEBVIEW_FIND_WRAP | wxWEBVIEW_FIND_HIGHLIGHT_RESULT;
    if (backwards) flags |= wxWEBVIEW_FIND_BACKWARDS;
    return web_->Find(text, flags);
}

void WebPageView::ClearFind() { web_->Find(wxString()); }

void WebPageView::Print() { web_->Print(); }

void WebPageView::RunScript(const std::string& script) const {
    web_->RunScriptAsync(wxString::FromUTF8(script.data(), script.size()));
}

void WebPageView::OnNavigating(wxWebViewEvent& event) {
    // Only the pages we hand in are loaded; links reach the window through
    // our script, and anything else is stopped here.
    if (pageLoadsAllowed_ > 0 && event.GetURL() == "about:blank") {
        --pageLoadsAllowed_;
        return;
    }
    event.Veto();
}

void WebPageView::OnMessage(const wxString& message) {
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
        pageLoadsAllowed_ = 0;
        firstShownSerial_ = serial;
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
    web_->CallAfter([this, serial] {
        if (serial == serial_) SendRest();
    });
}

void WebPageView::RunLargeScript(const std::string& script) const {
    if (!engine::RunScriptIgnoringResult(web_->GetNativeBackend(), script)) RunScript(script);
}

void WebPageView::Complete(unsigned long serial) {
    if (scrollPending_) {
        scrollPending_ = false;
        scroll_ = pendingScroll_;
        if (pendingScroll_ != ScrollPoint{}) ScrollTo(pendingScroll_);
    }
    shownSerial_ = serial;
    listener_.PageShown();
}

}  // namespace quillmere
