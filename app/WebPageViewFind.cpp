// Find in page: the engine searches while the window goes on, and its count
// of matches comes back as a report.
#include <wx/webview.h>

#include "app/PageScript.h"
#include "app/WebEngine.h"
#include "app/WebPageView.h"

namespace quillmere {

void WebPageView::Find(const wxString& text, bool backwards) {
    void* view = WebView()->GetNativeBackend();
    const bool again = findSerial_ == serial_ && findSurface_ == current_ && findText_ == text;
    // The other view's answers are ignored as they come.
    if (findSurface_ != current_) findAnswers_.clear();
    findText_ = text;
    findSerial_ = serial_;
    findSurface_ = current_;
    if (again ? engine::FindNextMatch(view, backwards) : engine::FindText(view, text.utf8_string(), backwards)) {
        // A new search answers with the page's count; a step with the one
        // match it went to.
        findAnswers_.push_back(!again);
        return;
    }
    // Without the engine's calls: the toolkit's search, which waits for it.
    int flags = wxWEBVIEW_FIND_WRAP | wxWEBVIEW_FIND_HIGHLIGHT_RESULT;
    if (backwards) flags |= wxWEBVIEW_FIND_BACKWARDS;
    const long count = WebView()->Find(text, flags);
    if (!again) listener_.PageFound(count > 0 ? count : 0);
}

void WebPageView::ClearFind() {
    findText_.clear();
    for (auto&& counts : findAnswers_) counts = false;
    if (!engine::EndFind(WebView()->GetNativeBackend())) {
        WebView()->Find(wxString());
        return;
    }
    RunScript(ClearSelectionScript);
}

// The engine answers each search in turn. Only the answer to the latest new
// search in the page in sight is reported: earlier ones were for text typed
// before it.
void WebPageView::OnFound(const Surface& from, unsigned count) {
    if (from.index != current_ || findSurface_ != current_ || findAnswers_.empty()) return;
    const bool counts = findAnswers_.front();
    findAnswers_.pop_front();
    if (!counts || findText_.empty() || findSerial_ != serial_) return;
    for (const bool later : findAnswers_) {
        if (later) return;
    }
    listener_.PageFound(static_cast<long>(count));
}

}  // namespace quillmere
