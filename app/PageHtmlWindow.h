// The toolkit's HTML window as the HTML page view uses it: it loads nothing
// from anywhere (no page, no image), hands clicked links on, takes the
// pieces of a long page one by one without parsing the page again (into
// the page's end, or into a stand-in block kept for a part not parsed
// yet), and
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

    // Each line of text gets this share of its height more, below it.
    void SetLineGap(double gap) { lineGap_ = gap; }

    // Called from the event loop (after the click is handled) with each
    // link's target exactly as the page wrote it.
    std::function<void(const wxString&)> linkClicked;

    // Parses the source (the page's body tag and a piece of its body) and
    // adds its cells at the end of the page, the piece's first paragraph
    // going on with the page's last one where asked; lays the page out
    // again where it was scrolled.
    void AppendPiece(const wxString& source, bool continuesParagraph);

    // A stand-in for a part of the page not parsed yet: an empty block at
    // the page's end, `height` pixels high, so that the page's height and
    // its scroll range are known before the part is in. Not laid out yet.
    wxHtmlContainerCell* AddPlaceholder(int height);
    // Parses a piece into the stand-in (after what it holds already, going
    // on with its last paragraph where asked), which then has the piece's
    // height instead of its own. Not laid out yet.
    void ParseInto(wxHtmlContainerCell* part, const wxString& source, bool continuesParagraph);
    // A part's last paragraph when it is an empty one (what its last line
    // break opened) goes: the part after it brings its own.
    static void DropEmptyLastParagraph(wxHtmlContainerCell* part);
    // Lays the page out again (after pieces went into stand-ins) and
    // scrolls to `top` (pixels), or stays where it was with -1.
    void LayOutAgain(int top = -1);

    // Gives the cells from..to of each range the background colour (a
    // colour cell before the first, one back to none after the last);
    // the marks before go.
    struct CellRange {
        const wxHtmlCell* from;
        const wxHtmlCell* to;
    };
    void MarkCells(const std::vector<CellRange>& ranges, const wxColour& background);
    void ClearMarks();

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
    // Moves the parsed piece's cells to the end of `into`.
    static void MoveCells(wxHtmlContainerCell* piece, wxHtmlContainerCell* into, bool continuesParagraph);

    // Makes the words' cells in the part higher by the line gap; the
    // paragraphs are laid out again.
    void SpaceLines(wxHtmlContainerCell* part) const;
    double lineGap_ = 0;
    // The colour cells of the marks, each with its paragraph.
    std::vector<std::pair<wxHtmlContainerCell*, wxHtmlCell*>> marks_;
    // Pages shown before, still to be freed.
    std::vector<wxHtmlContainerCell*> retired_;
    wxTimer retireTimer_;

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;
};

}  // namespace quillmere
