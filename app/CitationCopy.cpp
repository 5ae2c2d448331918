#include "app/CitationCopy.h"

#include <cstring>
#include <string>

#include <wx/dataobj.h>

#include "app/AutoPasteWatcher.h"
#include "app/PageViewWindow.h"
#include "session/CopyWithReference.h"

namespace quillmere {

namespace {

// The HTML format of the clipboard. The toolkit's own object (3.2.2) copies
// its text with its closing zero into a buffer of the text's length, one
// byte too small, when the clipboard is read outside Windows; this one gives
// the bytes of the text alone. Windows keeps the toolkit's, whose buffer has
// room for its header.
class HtmlDataObject : public wxHTMLDataObject {
public:
    explicit HtmlDataObject(const wxString& html) : wxHTMLDataObject(html), utf8_(html.utf8_string()) {}
#ifndef __WXMSW__
    size_t GetDataSize() const override { return utf8_.size(); }
    bool GetDataHere(void* buf) const override {
        if (!buf) return false;
        std::memcpy(buf, utf8_.data(), utf8_.size());
        return true;
    }
#endif

private:
    std::string utf8_;
};

}  // namespace

void PutCitationOnClipboard(const Citation& citation, AutoPasteWatcher& autoPaste) {
    const wxString text = wxString::FromUTF8(citation.text);
    auto* both = new wxDataObjectComposite;
    both->Add(new HtmlDataObject(wxString::FromUTF8(citation.html)));
    both->Add(new wxTextDataObject(text), true);
    autoPaste.CopyData(text, both);
}

bool CopyWithReference(PageViewWindow& view, const Page& page, AutoPasteWatcher& autoPaste) {
    const wxString selection = view.CurrentSelection();
    const Citation citation =
        CitationForCopy(selection.utf8_string(), page.LastPageVerses(), page.preferences().citation);
    if (citation.text.empty()) return false;
    PutCitationOnClipboard(citation, autoPaste);
    return true;
}

}  // namespace quillmere
