// The find bar below the page: the text to find, Previous, Next, the count
// of matches and Close. Enter goes to the next match, Shift+Enter to the
// previous one, Escape closes the bar.
#pragma once

#include <functional>

#include <wx/panel.h>

class wxStaticText;
class wxTextCtrl;

namespace quillmere {

class PageViewWindow;

class FindBar : public wxPanel {
public:
    // relayout: the window lays out the page and the bar again after the bar
    // is shown or hidden.
    FindBar(wxWindow* parent, PageViewWindow& view, std::function<void()> relayout);

    // Shows the bar (if hidden) with its text selected for typing.
    void Open();
    // Hides the bar, ends the search in the page and gives the page the focus.
    void Dismiss();
    // The page's answer to the last search: its count of matches.
    void Found(long count);

    wxTextCtrl* Text() const { return text_; }
    wxString CountText() const;

private:
    void FindInPage(bool backwards);

    PageViewWindow& view_;
    std::function<void()> relayout_;
    wxTextCtrl* text_ = nullptr;
    wxStaticText* count_ = nullptr;
};

}  // namespace quillmere
