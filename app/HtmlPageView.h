// The page view on the toolkit's own HTML window, for a toolkit without a
// web view (the Windows program). It shows the page text as HTML 3.2: the
// first piece of a long page at once; the rest stands in as empty blocks of
// the height it is expected to take (the scroll range is the whole page's
// from the start), each filled from the event loop: the pieces near what
// the reader sees first, then those of the page's first megabyte in order,
// so the window answers input meanwhile. Links, the mouse buttons with the
// selection, keys and Ctrl + wheel reach the window as from the web view;
// find in page marks every match and selects one at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/string.h>

#include "app/PageViewWindow.h"
#include "render/PlainViewDocument.h"
#include "settings/Preferences.h"

class wxHtmlCell;
class wxHtmlContainerCell;
class wxKeyEvent;
class wxMouseEvent;
class wxWindowDestroyEvent;

namespace quillmere {

class HtmlWordPopup;
class PageHtmlWindow;

class HtmlPageView : public PageViewWindow {
public:
    // The view's window is made in the parent and goes with the view; a
    // parent destroyed first takes it along, and the view then holds none.
    HtmlPageView(wxWindow* parent, const Preferences& preferences, PageViewListener& listener);
    ~HtmlPageView() override;
    HtmlPageView(const HtmlPageView&) = delete;
    HtmlPageView& operator=(const HtmlPageView&) = delete;

    void SetPage(const std::string& html) override;
    wxWindow* Window() const override;
    void Focus() override;
    void ApplyStyle() override;

    void KeepScrollOnNextPage() override { keepScroll_ = true; }
    void CancelScrollRequest() override { keepScroll_ = false; }
    void ScrollOnNextPage(ScrollPoint at) override;
    void ScrollTo(ScrollPoint at) override;
    void ScrollBy(int lines, int pages) override;
    ScrollPoint ScrollPosition() const override;

    wxString SelectedText() const override { return selection_; }
    wxString CurrentSelection() const override;
    std::string SelectedVerseLinks() const override;
    void SelectAll() override;

    wxString VisibleText() const override;

    void Find(const wxString& text, bool backwards) override;
    void ClearFind() override;
    void Print() override;
    void StudyPopupWord() override;

    // The HTML window showing the page; how many pieces of the page are in
    // and how many it has.
    PageHtmlWindow* Html() const { return html_; }
    std::size_t PiecesShown() const { return piecesIn_; }
    std::size_t PieceCount() const { return doc_.pieces.size(); }
    // Whether what the window shows is all in (no stand-in block in sight).
    bool SightFilled() const;
    // The popup of the original word under the pointer.
    HtmlWordPopup& Popup() const { return *popup_; }

private:
    void Show();
    void AddNextPiece();
    void MakePlaceholders();
    void FillSection(std::size_t index);
    // The section still to fill nearest to what is in sight; npos for none.
    std::size_t SectionInSight() const;
    std::size_t NextBackgroundSection() const;
    void WantPieces();
    void WantMoreIfNeeded();
    void MarkMatches();
    void FindInNewPart();
    void ScrollWhenLaidOut();
    void Complete();
    void ApplyFontsAndColours();
    int Points() const;
    void ApplyBackground();
    wxString PieceSource(std::size_t index) const;
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void Forget(wxWindowDestroyEvent& event);

    PageHtmlWindow* html_ = nullptr;
    std::unique_ptr<HtmlWordPopup> popup_;
    const Preferences& preferences_;
    PageViewListener& listener_;
    PlainViewDocument doc_;
    // The page text as ShowPage built it (shown again in a new style).
    std::string lastPage_;
    // More pieces to come in the next idle time.
    bool piecesWanted_ = false;
    // Pieces parsed into the page's first section (the first piece and
    // those that go on in its last paragraph), and pieces in all.
    std::size_t nextPiece_ = 0;
    std::size_t piecesIn_ = 0;
    // The rest of the page by sections, each a piece and the pieces that go
    // on in its last paragraph, filled as one; a section not yet filled
    // has its stand-in block.
    struct Section {
        std::size_t firstPiece;
        std::size_t endPiece;
        wxHtmlContainerCell* cell;
        bool filled;
    };
    std::vector<Section> sections_;
    bool placeholdersMade_ = false;
    // Each showing of a page (a page again in a new style included); the
    // pieces of an earlier one are dropped.
    unsigned long generation_ = 0;
    // The pieces that come unasked are in; the page counts as shown.
    bool completed_ = false;
    bool keepScroll_ = false;
    bool scrollPending_ = false;
    ScrollPoint pendingScroll_;
    wxString selection_;
    // The last search in the page: its text, the showing it searched, the
    // matches' cells and the one selected.
    wxString findText_;
    unsigned long findGeneration_ = 0;
    std::size_t findPieces_ = 0;
    struct Match {
        const wxHtmlCell* from;
        const wxHtmlCell* to;
    };
    std::vector<Match> matches_;
    int findAt_ = -1;
    std::string imagePath_;
    wxBitmap image_;
};

}  // namespace quillmere
