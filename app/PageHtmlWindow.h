// The toolkit's HTML window as the HTML page view uses it: it loads nothing
// from anywhere (no page, no image), hands clicked links on, takes the
// pieces of a long page one by one without parsing the page again, and
// answers what the view asks of its cells: the text and where each cell's
// text begins (find in page), the verse links a selection touches, the word
// at a point.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/html/htmlwin.h>
#include <wx/timer.h>

namespace quillmere {

class PageHtmlWindow : public wxHtmlWindow {
public:
    explicit PageHtmlWindow(wxWindow* parent);
    ~PageHtmlWindow() override;

    // The page before goes out of the window at once and is freed a part
    // at a time from the event loop: the cells of a long page take the
    // toolkit a tenth of a second or more to free.
    bool SetPage(const wxString& source) override;

    // Called from the event loop (after the click is handled) with each
    // link's target exactly as the page wrote it.
    std::function<void(const wxString&)> linkClicked;

    // Parses the source (the page's body tag and a piece of its body) and
    // adds its cells at the end of the page, the piece's first paragraph
    // going on with the page's last one where asked; lays the page out
    // again where it was scrolled.
    void AppendPiece(const wxString& source, bool continuesParagraph);

    bool HasSelection() const { return m_selection != nullptr; }
    void ClearSelection();
    // Selects the cells from..to (whole cells) and scrolls them into sight.
    void SelectCells(const wxHtmlCell* from, const wxHtmlCell* to);
    // The top of the selection's first cell in the page, in pixels; -1
    // without a selection.
    int SelectionTop() const;
    // The height of the laid out page, in pixels.
    int PageHeight() const;

    // The page's text cell by cell, as the selection's text would have it;
    // `starts` gets each cell with where its text begins.
    struct CellStart {
        const wxHtmlCell* cell;
        std::size_t at;
    };
    wxString CellText(std::vector<CellStart>& starts) const;

    // The "Book c:v" of the verse links ("related:") the selection touches,
    // the one before the selection first, joined by ";"; empty without a
    // selection.
    std::string SelectedVerseLinks() const;

    // The word of the text under the point (window coordinates): its cell
    // (none over a link, a number set above the line or anything but a
    // word) and what the word lookup needs (session/WordLookup.h): the
    // verse links before and after it, the verse's text up to its end.
    struct WordContext {
        const wxHtmlCell* cell = nullptr;
        std::string previousLink;
        std::string nextLink;
        std::string before;
    };
    WordContext WordContextAt(const wxPoint& point) const;

protected:
    void FreeSomeRetired();

    // Pages shown before, still to be freed.
    std::vector<wxHtmlContainerCell*> retired_;
    wxTimer retireTimer_;

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;
};

}  // namespace quillmere
