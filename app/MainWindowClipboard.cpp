// The clipboard: copy on select, the right-click look-up, and AutoPaste,
// which shows a verse reference copied in any other program.
#include <wx/clipbrd.h>

#include "app/ClipboardText.h"
#include "app/MainWindow.h"
#include "session/FieldRules.h"

namespace quillmere {

namespace {

// Stands for "nothing seen yet".
const wxString NothingSeen = "totaleonzin";

}  // namespace

// What is on the clipboard at start is remembered, never shown. The answer
// comes from the clipboard's owner; AutoPaste waits for it.
void QuillmereForm::TakeClipboardSnapshot() {
    wxTheClipboard->UsePrimarySelection(false);
    LastClipboardText = NothingSeen;
    clipboardReader_ = std::make_unique<ClipboardText>([this](const wxString& text) { OnClipboardText(text); });
    snapshotPending_ = true;
    AskClipboard();
}

// Asks for the clipboard's text, noting how many copies of our own came
// before the question.
void QuillmereForm::AskClipboard() {
    if (clipboardReader_->Waiting()) return;
    requestedCopy_ = copies_;
    clipboardReader_->Request();
}

void QuillmereForm::OnAutoPasteTimer(wxTimerEvent&) {
    if (clipboardReader_) AskClipboard();
}

void QuillmereForm::OnClipboardText(const wxString& text) {
    // An answer asked for before our own last copy may hold the text from
    // before it; the next tick asks again.
    const bool beforeOurCopy = requestedCopy_ != copies_;
    if (snapshotPending_) {
        snapshotPending_ = false;
        if (!beforeOurCopy && !text.empty()) LastClipboardText = text;
        return;
    }
    if (beforeOurCopy) return;
    if (text.empty() || text == LastClipboardText) return;
    LastClipboardText = text;
    if (const auto q = AutoPasteQuery(text.utf8_string(), settings_.parallelBible))
        OnLinkClicked(wxString::FromUTF8(*q));
}

void QuillmereForm::CopyToClipboard(const wxString& text) {
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    ++copies_;
    LastClipboardText = text;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void QuillmereForm::OnPageLeftUp(wxMouseEvent& event) {
    if (wxTheClipboard->IsOpened()) return;
    AutoPasteTimer.Stop();
    wxTheClipboard->Clear();
    const wxString selection = PageView->SelectedText();
    if (!selection.empty()) CopyToClipboard(selection);
    if (settings_.preferences.autoPaste) AutoPasteTimer.Start(2000);
    event.Skip();
}

void QuillmereForm::OnPageRightUp(wxMouseEvent&) {
    const wxString selection = PageView->SelectedText();
    if (!selection.empty()) OnLinkClicked(selection);
}

void QuillmereForm::PageLeftUp() {
    wxMouseEvent made(wxEVT_LEFT_UP);
    OnPageLeftUp(made);
}

void QuillmereForm::PageRightUp() {
    wxMouseEvent made(wxEVT_RIGHT_UP);
    OnPageRightUp(made);
}

}  // namespace quillmere
