// The popup of the original word under the pointer in the HTML page view:
// the word found by the HTML window's cells (the cell under the pointer,
// the verse links around it), looked up in the core (session/WordLookup.h)
// and shown in a small window of its own below the word. Its number links
// open the word study, as Ctrl or Alt + click on the word does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/gdicmn.h>

#include "session/WordLookup.h"
#include "settings/Preferences.h"

class wxHtmlCell;
class wxHtmlWindow;
class wxPopupWindow;
class wxWindowDestroyEvent;

namespace quillmere {

class PageHtmlWindow;

class HtmlWordPopup {
public:
    // study: runs a word-study query ("G25").
    HtmlWordPopup(PageHtmlWindow* page, const Preferences& preferences, std::function<void(const std::string&)> study);
    ~HtmlWordPopup();
    HtmlWordPopup(const HtmlWordPopup&) = delete;
    HtmlWordPopup& operator=(const HtmlWordPopup&) = delete;

    // The pointer moved to the point of the page (window coordinates).
    void PointerAt(const wxPoint& point);
    // The pointer left the page (not for the popup), or the page moved.
    void PointerLeft();
    void Hide();
    bool IsShown() const;
    // The word study of the word at the point (Ctrl + click); false over
    // no word with a number.
    bool StudyWordAt(const wxPoint& point);
    // The word study of the word shown (Ctrl + Enter); false without one.
    bool StudyShownWord();
    int PopupsShown() const { return popupsShown_; }
    // The popup's text, for the tests.
    wxString ShownText() const;

private:
    void Show(const std::string& text, const wxHtmlCell* cell);
    void Forget(wxWindowDestroyEvent& event);

    PageHtmlWindow* page_;
    const Preferences& preferences_;
    std::function<void(const std::string&)> study_;
    wxPopupWindow* popup_ = nullptr;
    wxHtmlWindow* content_ = nullptr;
    // The cell last looked at (compared only: it may be gone), the word shown.
    const wxHtmlCell* lastCell_ = nullptr;
    std::optional<WordInVerse> shown_;
    int popupsShown_ = 0;
};

}  // namespace quillmere
