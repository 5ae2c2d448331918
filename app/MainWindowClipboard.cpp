// The clipboard: copy on select, the right-click look-up, and AutoPaste,
// which shows a verse reference copied in any other program.
#include <wx/clipbrd.h>

#include "app/MainWindow.h"
#include "refs/References.h"

namespace quillmere {

namespace {

// Stands for "nothing seen yet".
const wxString NothingSeen = "totaleonzin";

// The text on the clipboard (the CLIPBOARD selection on X11), when it can be
// opened and holds text. The caller closes it.
bool OpenClipboardText(wxString& text) {
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) return false;
    text.clear();
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText();
    }
    return true;
}

}  // namespace

void QuillmereForm::TakeClipboardSnapshot() {
    wxTheClipboard->UsePrimarySelection(false);
    LastClipboardText = NothingSeen;
    wxString text;
    if (!OpenClipboardText(text)) return;
    if (!text.empty()) LastClipboardText = text;
    wxTheClipboard->Close();
}

void QuillmereForm::OnAutoPasteTimer(wxTimerEvent&) {
    wxString text;
    if (!OpenClipboardText(text)) return;
    wxTheClipboard->Close();
    if (text.empty() || text == LastClipboardText) return;
    LastClipboardText = text;
    std::string q = text.utf8_string();
    if (!HasLetter(q, settings_)) return;
    NormaliseQuery(q, ShownParallelBookNames(settings_));
    if (LooksLikeReference(q, ShownParallelBookNames(settings_))) OnLinkClicked(wxString::FromUTF8(q));
}

void QuillmereForm::CopyToClipboard(const wxString& text) {
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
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
    if (settings_.autopaste) AutoPasteTimer.Start(2000);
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
