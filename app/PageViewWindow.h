// What the main window and its parts ask of the page view, whichever view
// shows the pages: the web view (WebPageView) or the toolkit's own HTML
// window (HtmlPageView). The listener is what the view reports back.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

#include "render/Page.h"
#include "settings/Preferences.h"
#include "session/History.h"

class wxWindow;

namespace quillmere {

// What the page reports to the window.
class PageViewListener {
public:
    virtual ~PageViewListener() = default;
    virtual void PageLinkClicked(const wxString& target) = 0;
    virtual void PageLeftUp() = 0;
    virtual void PageRightUp() = 0;
    // rotation > 0: wheel turned up (away from the user).
    virtual void PageCtrlWheel(int rotation) = 0;
    // A key pressed in the page: its DOM key name and modifiers; true when
    // the window took it.
    virtual bool PageKey(const wxString& key, bool ctrl, bool alt, bool shift) = 0;
    // The page is shown and laid out (and scrolled where it was asked to be).
    virtual void PageShown() {}
    // The last Find's answer: how many matches the page holds (0: none).
    virtual void PageFound(long /*count*/) {}
};

class PageViewWindow : public PageView {
public:
    // The window that holds the page.
    virtual wxWindow* Window() const = 0;
    virtual void Focus() = 0;

    // The standard fonts (face "" and size -1: the toolkit's), the page
    // background colour and image applied to the page shown, in place.
    virtual void ApplyStyle() = 0;

    // The next page shown keeps the present scroll position (a page shown
    // again with new marks), or goes to the given one once laid out.
    virtual void KeepScrollOnNextPage() = 0;
    virtual void CancelScrollRequest() = 0;
    virtual void ScrollOnNextPage(ScrollPoint at) = 0;
    virtual void ScrollTo(ScrollPoint at) = 0;
    virtual void ScrollBy(int lines, int pages) = 0;
    virtual ScrollPoint ScrollPosition() const = 0;

    // The selection as the page last reported it (button released).
    virtual wxString SelectedText() const = 0;
    // The selection as it stands now (one made with the keys included).
    virtual wxString CurrentSelection() const = 0;
    // The verse links ("Book c:v" of "related:" links) the selection
    // touches, the one before the selection first, joined by ";"; empty
    // without a selection.
    virtual std::string SelectedVerseLinks() const = 0;
    // Selects the whole page; its text becomes the selected text.
    virtual void SelectAll() = 0;

    // Shown and laid out, no page load pending.
    bool IsPageShown() const { return shownSerial_ == serial_; }
    unsigned long PageSerial() const { return serial_; }
    unsigned long ShownSerial() const { return shownSerial_; }
    // The first screen of the page is shown (the rest of a long page may
    // still be arriving).
    unsigned long FirstShownSerial() const { return firstShownSerial_; }
    // The page text as the user sees it; empty when the view does not answer.
    virtual wxString VisibleText() const = 0;

    // Find in page: marks the matches of the text and selects the next (or
    // previous) one; a new text or a new page starts from the first (or
    // last). The number of matches comes through PageFound.
    virtual void Find(const wxString& text, bool backwards) = 0;
    virtual void ClearFind() = 0;
    virtual void Print() = 0;

    // The keyboard and screen readers. The page gets the focus at its
    // heading (the caret put there), which a screen reader then reads.
    virtual void FocusHeading() { Focus(); }
    // Said by a screen reader without moving the focus (the page's live
    // region: "No matches", read aloud's messages).
    virtual void Announce(const std::string& /*text*/) {}
    // A caret in the page that the arrow keys move (and select with).
    virtual void SetCaretBrowsing(bool /*on*/) {}
    // The popup of the original word at the caret; the word study of the
    // popup's word.
    virtual void ShowWordAtCaret() {}
    virtual void StudyPopupWord() {}

    // Read aloud: the verse link ("related:John 3:16") at the reading
    // position (the caret's verse, or the first verse in view); "" where the
    // view cannot tell. The verse of a verse link marked as being read and
    // kept in view; "" takes the mark off.
    virtual std::string VerseLinkAtReadingPosition() const { return {}; }
    virtual void MarkReading(const std::string& /*verseLink*/) {}

protected:
    // Each page given to the view counts one: the last page, the last one
    // shown whole, the last one whose first screen is shown.
    unsigned long serial_ = 0;
    unsigned long shownSerial_ = 0;
    unsigned long firstShownSerial_ = 0;
};

// The page view the program is built with (QUILLMERE_PAGE_VIEW), its
// windows made in the parent.
std::unique_ptr<PageViewWindow> MakePageView(wxWindow* parent, const Preferences& preferences,
                                             PageViewListener& listener);
// What that view needs of the process, set before the toolkit starts.
void PreparePageViewProcess();
// Opens a web address with the user's default browser.
void OpenInBrowser(const wxString& address);

}  // namespace quillmere
