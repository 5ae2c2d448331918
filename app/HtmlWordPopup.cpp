/*
 * Shows a popup for the word under the pointer in the page window. PointerAt asks the page for the
 * word's context, finds the word and its popup text, and on first use creates a borderless popup
 * owned by the top-level frame, with an HTML window inside it for the text. The popup sits below
 * the word, or above it near the screen's bottom, and is kept within the screen's sides. A link
 * click in it, StudyWordAt and StudyShownWord each hide the popup and pass a query to the study
 * callback. A destroy handler clears the window pointers when the frame destroys the popup first.
 */
#include "app/HtmlWordPopup.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "app/PageHtmlWindow.h"
#include "app/ToolkitColour.h"
#include "render/PlainViewDocument.h"

namespace quillmere {

namespace {

// Width of the HTML content; the popup is 2 pixels wider, leaving a 1-pixel grey edge on each
// side.
constexpr int PopupWidth = 420;

}  // namespace

HtmlWordPopup::HtmlWordPopup(PageHtmlWindow* page, const Preferences& preferences,
                             std::function<void(const std::string&)> study)
    : page_(page), preferences_(preferences), study_(std::move(study)) {}

// The popup is the frame's: it goes with the view, or before the view when
// the frame goes first.
HtmlWordPopup::~HtmlWordPopup() {
    if (!popup_) return;
    // Unbound before the delete, so the destroy event it raises does not reach Forget while this
    // object is being destroyed.
    popup_->Unbind(wxEVT_DESTROY, &HtmlWordPopup::Forget, this);
    delete popup_;
}

void HtmlWordPopup::Forget(wxWindowDestroyEvent& event) {
    // The pointers and the shown word are cleared so nothing touches the deleted window; the next
    // Show creates a new one.
    if (event.GetEventObject() == popup_) {
        popup_ = nullptr;
        content_ = nullptr;
        shown_.reset();
    }
    // Other handlers of the destroy event still get it.
    event.Skip();
}

bool HtmlWordPopup::IsShown() const { return popup_ && popup_->IsShown(); }

void HtmlWordPopup::Hide() {
    if (popup_ && popup_->IsShown()) popup_->Hide();
    // With no last cell, the next PointerAt looks up the word again, even over the same cell.
    lastCell_ = nullptr;
    shown_.reset();
}

void HtmlWordPopup::PointerLeft() {
    // Onto the popup itself: it stays.
    if (IsShown() && popup_->GetScreenRect().Contains(wxGetMousePosition())) return;
    Hide();
}

void HtmlWordPopup::PointerAt(const wxPoint& point) {
    const PageHtmlWindow::WordContext context = page_->WordContextAt(point);
    // A move within the same cell keeps the popup as it is; with no cell it goes on to hide the
    // popup.
    if (context.cell && context.cell == lastCell_) return;
    lastCell_ = context.cell;
    const auto word = context.cell ? FindWordAt(context.previousLink, context.nextLink, context.before) : std::nullopt;
    const std::string text = word ? PopupForWord(*word) : std::string();
    // No word, or a word with empty popup text, hides the popup; lastCell_ stays set, so further
    // moves over that cell stop at the check above.
    if (text.empty()) {
        if (popup_ && popup_->IsShown()) popup_->Hide();
        shown_.reset();
        return;
    }
    shown_ = word;
    Show(text, context.cell);
}

void HtmlWordPopup::Show(const std::string& text, const wxHtmlCell* cell) {
    if (!popup_) {
        // A window of the frame's, not of the page's: a page with a child
        // window would hand its keyboard focus on to it.
        popup_ = new wxPopupWindow(wxGetTopLevelParent(page_), wxBORDER_NONE);
        popup_->Bind(wxEVT_DESTROY, &HtmlWordPopup::Forget, this);
        content_ = new wxHtmlWindow(popup_, wxID_ANY, wxDefaultPosition, wxSize(PopupWidth, 40),
                                    wxHW_SCROLLBAR_NEVER | wxBORDER_NONE, "wordPopup");
        content_->SetBorders(6);
        content_->Bind(wxEVT_HTML_LINK_CLICKED, [this](wxHtmlLinkEvent& event) {
            const std::string query = event.GetLinkInfo().GetHref().utf8_string();
            Hide();
            if (!query.empty()) study_(query);
        });
    }
    // The preferred size, or the system GUI font's size when the preference is 0 or less, one
    // point smaller and never below 7: 12 gives 11, and 6 gives 7.
    const int points = std::max(7, (preferences_.fontSize > 0 ? preferences_.fontSize
                                                               : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)
                                                                     .GetPointSize()) - 1);
    content_->SetStandardFonts(points);
    // Reset to the fixed width before SetPage so the text lays out at PopupWidth; the laid-out
    // cells then give the real height.
    content_->SetSize(PopupWidth, 40);
    content_->SetPage(wxString::FromUTF8(PlainPopupDocument(text, preferences_)));
    content_->SetBackgroundColour(ToWx(preferences_.backgroundColour));
    const int height = content_->GetInternalRepresentation()->GetHeight() + 2;
    // A grey line of the popup's own around the text.
    popup_->SetBackgroundColour(wxColour(0x88, 0x88, 0x88));
    // Offset by (1, 1) in a client area 2 pixels larger each way, so the popup's grey background
    // shows as a 1-pixel frame.
    content_->SetSize(1, 1, PopupWidth, height);
    popup_->SetClientSize(PopupWidth + 2, height + 2);
    // Below the word, or above it near the screen's bottom.
    const wxPoint word = page_->CalcScrolledPosition(cell->GetAbsPos());
    // 4 pixels below the bottom of the word's cell, in screen coordinates.
    wxPoint at = page_->ClientToScreen(word + wxPoint(0, cell->GetHeight() + 4));
    const int display = wxDisplay::GetFromWindow(page_);
    // Display 0 when the page is on no display.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    if (at.y + height > screen.GetBottom()) at.y = page_->ClientToScreen(word).y - height - 4;
    // On a screen from x 0 to 1919, a left edge of 1700 becomes 1919 - 422 = 1497.
    at.x = std::max(screen.x, std::min(at.x, screen.GetRight() - PopupWidth - 2));
    popup_->Move(at);
    popup_->Show();
    ++popupsShown_;
}

// Unlike PointerAt, this ignores the last cell; without a query it returns false and leaves the
// popup as it is.
bool HtmlWordPopup::StudyWordAt(const wxPoint& point) {
    const PageHtmlWindow::WordContext context = page_->WordContextAt(point);
    if (!context.cell) return false;
    const auto word = FindWordAt(context.previousLink, context.nextLink, context.before);
    const std::string query = word ? StudyQueryForWord(*word) : std::string();
    if (query.empty()) return false;
    Hide();
    study_(query);
    return true;
}

bool HtmlWordPopup::StudyShownWord() {
    // shown_ is set only when PointerAt shows a popup, and reset by Hide and Forget.
    if (!IsShown() || !shown_) return false;
    const std::string query = StudyQueryForWord(*shown_);
    if (query.empty()) return false;
    Hide();
    study_(query);
    return true;
}

wxString HtmlWordPopup::ShownText() const { return IsShown() && content_ ? content_->ToText() : wxString(); }

}  // namespace quillmere
