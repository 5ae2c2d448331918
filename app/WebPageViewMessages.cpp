// What the page script reports, and a long page's rest sent after its first
// screen, piece by piece.
#include <wx/webview.h>

#include "app/PageScript.h"
#include "app/WebEngine.h"
#include "app/WebPageView.h"
#include "session/PageMessages.h"

namespace quillmere {

void WebPageView::OnMessage(const Surface& from, const std::string& text) {
    // The view out of sight is only emptying out its page.
    if (from.index != current_) return;
    const PageMessage message = ParsePageMessage(text);
    switch (message.kind) {
        case PageMessage::Link: listener_.PageLinkClicked(wxString::FromUTF8(message.text)); break;
        case PageMessage::LeftUp:
        case PageMessage::SelectAll:
            selection_ = wxString::FromUTF8(message.text);
            listener_.PageLeftUp();
            break;
        case PageMessage::RightUp:
            selection_ = wxString::FromUTF8(message.text);
            listener_.PageRightUp();
            break;
        case PageMessage::Zoom: listener_.PageCtrlWheel(message.zoom); break;
        case PageMessage::Key:
            listener_.PageKey(wxString::FromUTF8(message.text), message.ctrl, message.alt, message.shift);
            break;
        case PageMessage::Scroll: scroll_ = message.scroll; break;
        case PageMessage::Shown:
            if (message.serialValid && message.serial == serial_) OnShown(message.serial);
            break;
        case PageMessage::Complete:
            if (message.serialValid && message.serial == serial_) Complete(message.serial);
            break;
        case PageMessage::Word: RunScript(popup_.ScriptFor(message)); break;
        case PageMessage::Study: {
            const std::string query = popup_.StudyQueryFor(message);
            if (!query.empty()) listener_.PageLinkClicked(wxString::FromUTF8(query));
            break;
        }
        case PageMessage::PopupTime: popup_.NoteTime(message.text); break;
        case PageMessage::Unknown: break;
    }
}

// The first screen of the page is laid out: the rest of a long page follows.
void WebPageView::OnShown(unsigned long serial) {
    surfaces_[current_].loadsAllowed = 0;
    firstShownSerial_ = serial;
    BringCurrentToFront();
    if (nextPiece_ < rest_.size()) {
        SendRest();
        return;
    }
    Complete(serial);
}

// One piece at a time, each from the event loop, so the window answers
// input between them.
void WebPageView::SendRest() {
    if (nextPiece_ >= rest_.size()) return;
    const unsigned long serial = serial_;
    const DocumentPiece piece = rest_[nextPiece_++];
    PieceScript(script_, std::string_view(doc_).substr(piece.from, piece.length));
    RunScript(script_);
    if (nextPiece_ >= rest_.size()) {
        RunScript(PiecesDoneScript(serial));
        return;
    }
    WebView()->CallAfter([this, serial] {
        if (serial == serial_) SendRest();
    });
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
