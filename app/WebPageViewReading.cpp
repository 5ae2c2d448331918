// The web view for the keyboard, screen readers and read aloud: the
// heading focused, messages announced in the page's live region, the caret,
// the word popup from the keyboard, the reading position and the verse being
// read.
#include <wx/webview.h>

#include "app/ReadingScript.h"
#include "app/WebEngine.h"
#include "app/WebPageView.h"

namespace quillmere {

void WebPageView::FocusHeading() {
    if (!WebView()) return;
    WebView()->SetFocus();
    engine::GrabFocus(WebView()->GetNativeBackend());
    RunScript(FocusHeadingScript);
}

void WebPageView::Announce(const std::string& text) {
    if (WebView()) RunScript(AnnounceScript(text));
}

void WebPageView::SetCaretBrowsing(bool on) {
    caretBrowsing_ = on;
    for (const Surface& surface : surfaces_) {
        if (surface.web) engine::SetCaretBrowsing(surface.web->GetNativeBackend(), on);
    }
}

void WebPageView::ShowWordAtCaret() {
    if (WebView()) RunScript("window.__quillmereWordAtCaret && window.__quillmereWordAtCaret();");
}

void WebPageView::StudyPopupWord() {
    if (WebView()) RunScript("window.__quillmereStudyPopupWord && window.__quillmereStudyPopupWord();");
}

std::string WebPageView::VerseLinkAtReadingPosition() const {
    wxString result;
    if (!WebView() || !WebView()->RunScript(ReadingPositionScript, &result)) return {};
    return result.utf8_string();
}

void WebPageView::MarkReading(const std::string& verseLink) {
    readingMark_ = verseLink;
    if (WebView()) RunScript(MarkReadingScript(verseLink));
}

}  // namespace quillmere
