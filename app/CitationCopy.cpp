#include "app/CitationCopy.h"

#include <wx/dataobj.h>
#include <wx/webview.h>

#include "app/AutoPasteWatcher.h"
#include "app/WebPageView.h"
#include "session/CopyWithReference.h"

namespace quillmere {

void PutCitationOnClipboard(const Citation& citation, AutoPasteWatcher& autoPaste) {
    const wxString text = wxString::FromUTF8(citation.text);
    auto* both = new wxDataObjectComposite;
    both->Add(new wxHTMLDataObject(wxString::FromUTF8(citation.html)));
    both->Add(new wxTextDataObject(text), true);
    autoPaste.CopyData(text, both);
}

bool CopyWithReference(WebPageView& view, const Page& page, AutoPasteWatcher& autoPaste) {
    // The selection as it stands now: one made with the keys is never
    // reported by the page on its own.
    wxString selection;
    if (!view.WebView() || !view.WebView()->RunScript("String(window.getSelection())", &selection)) {
        selection = view.SelectedText();
    }
    const Citation citation =
        CitationForCopy(selection.utf8_string(), page.LastPageVerses(), page.preferences().citation);
    if (citation.text.empty()) return false;
    PutCitationOnClipboard(citation, autoPaste);
    return true;
}

}  // namespace quillmere
