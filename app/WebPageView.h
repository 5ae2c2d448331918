// The page view of the main window: a web view kept behind the few things
// the window asks of it. Page content never runs script and never loads
// anything from outside; a small script of ours reports clicks, mouse
// buttons, Ctrl + wheel, keys and scrolling back to the window.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>
#include <wx/window.h>

#include "app/PageViewWindow.h"
#include "app/WebEngine.h"
#include "app/WordPopup.h"
#include "render/Page.h"
#include "render/ViewDocument.h"
#include "settings/Preferences.h"

class wxPanel;
class wxWebView;
class wxWebViewEvent;
class wxWindowDestroyEvent;

namespace quillmere {

class WebPageView : public PageViewWindow {
public:
    // The view's windows are made in the parent and go with the view: its
    // destructor destroys them. A parent destroyed first takes them along,
    // and the view then holds no window and no engine connection.
    WebPageView(wxWindow* parent, const Preferences& preferences, PageViewListener& listener);
    ~WebPageView() override;
    WebPageView(const WebPageView&) = delete;
    WebPageView& operator=(const WebPageView&) = delete;

    // The window that holds the page; the web view showing it.
    wxWindow* Window() const override;
    wxWebView* WebView() const { return surfaces_[current_].web; }
    void Focus() override;

    // PageView: the page text ShowPage built.
    void SetPage(const std::string& html) override;

    // The standard fonts (face "" and size -1: the toolkit's), the page
    // background colour and image applied to the page shown, in place.
    void ApplyStyle() override;

    // The next page shown keeps the present scroll position (a page shown
    // again with new marks), or goes to the given one once laid out.
    void KeepScrollOnNextPage() override;
    void CancelScrollRequest() override { keepScroll_ = false; }
    void ScrollOnNextPage(ScrollPoint at) override;
    void ScrollTo(ScrollPoint at) override;
    void ScrollBy(int lines, int pages) override;
    ScrollPoint ScrollPosition() const override { return scroll_; }

    wxString SelectedText() const override { return selection_; }
    wxString CurrentSelection() const override;
    std::string SelectedVerseLinks() const override;
    // Selects the whole page; its text becomes the selected text.
    void SelectAll() override;

    // A second view stands by for the page after a long one.
    bool SpareStandingBy() const { return spareReady_; }
    // The page text as the user sees it (the document's text), read from
    // the view; empty when the view does not answer.
    wxString VisibleText() const override;

    // Find in page: highlights every match of the text and selects the
    // next (or previous) one; a new text or a new page starts from the first
    // (or last). The number of matches comes later, through PageFound.
    void Find(const wxString& text, bool backwards) override;
    void ClearFind() override;
    void Print() override;

    void FocusHeading() override;
    void Announce(const std::string& text) override;
    void SetCaretBrowsing(bool on) override;
    bool CaretBrowsing() const { return caretBrowsing_; }
    void ShowWordAtCaret() override;
    void StudyPopupWord() override;
    std::string VerseLinkAtReadingPosition() const override;
    void MarkReading(const std::string& verseLink) override;
    // The verse link marked as being read ("" for none).
    const std::string& ReadingMark() const { return readingMark_; }

    // The popup of the word under the pointer.
    const WordPopup& Popup() const { return popup_; }
    // The standard face and size of the toolkit.
    static wxString StandardFace();
    static double StandardPoints();

private:
    // One of the two web views: the one shown, or the one standing by.
    struct Surface {
        WebPageView* owner = nullptr;
        int index = 0;
        wxWebView* web = nullptr;
        unsigned long messageConnection = 0;
        engine::FindConnection findConnection;
        // Loads of our own pages not yet begun: only those navigations pass.
        int loadsAllowed = 0;
    };
    wxWebView* MakeView(int index);
    void PlaceViews();
    void OnFound(const Surface& from, unsigned count);
    void PrepareSpare();
    void SwapIfLong();
    void BringCurrentToFront();
    void OnMessage(const Surface& from, const std::string& message);
    void OnShown(unsigned long serial);
    void DisconnectFromEngine(Surface& surface);
    void Forget(wxWindowDestroyEvent& event);
    void OnNavigating(Surface& surface, wxWebViewEvent& event);
    ViewStyle CurrentStyle() const;
    std::string BackgroundImageUrl() const;
    void RunScript(const std::string& script) const;
    void SendRest();
    void Complete(unsigned long serial);

    // The page after one this long is shown in the spare view.
    static constexpr std::size_t LongPageBytes = 1024 * 1024;

    wxPanel* panel_ = nullptr;
    Surface surfaces_[2];
    // The view given the current page, and the one in sight: they differ
    // while the page after a long one is coming in.
    int current_ = 0;
    int inFront_ = 0;
    bool currentLong_ = false;
    bool spareReady_ = false;
    bool spareToEmpty_ = false;
    const Preferences& preferences_;
    PageViewListener& listener_;
    // The last search in the page: its text, page and view.
    wxString findText_;
    unsigned long findSerial_ = 0;
    int findSurface_ = -1;
    // One entry for each search whose answer is still to come: true for a
    // new search, whose answer is the page's count of matches.
    std::deque<bool> findAnswers_;
    // The document of the page shown; its memory is kept for the next page.
    std::string doc_;
    std::vector<DocumentPiece> rest_;
    std::size_t nextPiece_ = 0;
    std::string script_;
    bool keepScroll_ = false;
    bool scrollPending_ = false;
    ScrollPoint pendingScroll_;
    ScrollPoint scroll_;
    wxString selection_;
    WordPopup popup_;
    bool caretBrowsing_ = false;
    std::string readingMark_;
    mutable std::string imagePath_;
    mutable std::string imageUrl_;
};

}  // namespace quillmere
