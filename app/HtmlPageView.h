// The page view on the toolkit's own HTML window, for a toolkit without a
// web view (the Windows program). It shows the page text as HTML 3.2: the
// first piece of a long page at once, the rest piece by piece from the
// event loop, so the window answers input meanwhile; of a very long page
// the pieces past its first megabyte come as the reader scrolls to them. Links, the mouse
// buttons with the selection, keys and Ctrl + wheel reach the window as from
// the web view; find in page selects one match at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/timer.h>
#include <wx/string.h>

#include "app/PageViewWindow.h"
#include "render/PlainViewDocument.h"
#include "settings/Preferences.h"

class wxHtmlCell;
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
    std::size_t PiecesShown() const { return nextPiece_; }
    std::size_t PieceCount() const { return doc_.pieces.size(); }
    // The popup of the original word under the pointer.
    HtmlWordPopup& Popup() const { return *popup_; }

private:
    void Show();
    bool WantsNextPiece() const;
    void AddNextPiece();
    void ScrollWhenLaidOut();
    void Complete();
    void ApplyFontsAndColours();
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
    wxTimer pieceTimer_;
    std::size_t nextPiece_ = 0;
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
