#include "app/AutoPasteWatcher.h"

#include <wx/clipbrd.h>

#include "app/ClipboardText.h"
#include "session/FieldRules.h"

namespace quillmere {

AutoPasteWatcher::AutoPasteWatcher(const Settings& settings, std::function<void(const wxString&)> show)
    : settings_(settings), show_(std::move(show)), timer_(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (reader_) Ask();
    });
    if (settings_.preferences.autoPaste) timer_.Start(AutoPastePeriod);
    TakeSnapshot();
}

AutoPasteWatcher::~AutoPasteWatcher() { timer_.Stop(); }

void AutoPasteWatcher::FollowSettings() {
    if (settings_.preferences.autoPaste) {
        timer_.Start(AutoPastePeriod);
    } else {
        timer_.Stop();
    }
}

void AutoPasteWatcher::Stop() { timer_.Stop(); }

// The answer comes from the clipboard's owner; AutoPaste waits for it.
void AutoPasteWatcher::TakeSnapshot() {
    wxTheClipboard->UsePrimarySelection(false);
    last_.reset();
    reader_ = std::make_unique<ClipboardText>([this](const wxString& text) { OnText(text); });
    snapshotPending_ = true;
    Ask();
}

// Asks for the clipboard's text, noting how many copies of our own came
// before the question.
void AutoPasteWatcher::Ask() {
    if (reader_->Waiting()) return;
    requestedCopy_ = copies_;
    reader_->Request();
}

void AutoPasteWatcher::OnText(const wxString& text) {
    // An answer asked for before our own last copy may hold the text from
    // before it; the next tick asks again.
    const bool beforeOurCopy = requestedCopy_ != copies_;
    if (snapshotPending_) {
        snapshotPending_ = false;
        if (!beforeOurCopy && !text.empty()) last_ = text;
        return;
    }
    if (beforeOurCopy) return;
    if (text.empty() || (last_ && text == *last_)) return;
    last_ = text;
    if (const auto q = AutoPasteQuery(text.utf8_string(), settings_.parallelBible)) show_(wxString::FromUTF8(*q));
}

void AutoPasteWatcher::Copy(const wxString& text) { CopyData(text, new wxTextDataObject(text)); }

void AutoPasteWatcher::CopyData(const wxString& text, wxDataObject* data) {
    if (!wxTheClipboard->Open()) {
        delete data;
        return;
    }
    wxTheClipboard->Clear();
    ++copies_;
    last_ = text;
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

void AutoPasteWatcher::CopySelection(const wxString& selection) {
    if (wxTheClipboard->IsOpened()) return;
    timer_.Stop();
    wxTheClipboard->Clear();
    if (!selection.empty()) Copy(selection);
    if (settings_.preferences.autoPaste) timer_.Start(AutoPastePeriod);
}

}  // namespace quillmere
