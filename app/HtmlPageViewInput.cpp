// The HTML page view's keys and mouse buttons: what the page's listener
// is told, as the web view's page script tells it.
#include <limits>

#include <wx/clipbrd.h>

#include "app/HtmlPageView.h"
#include "app/HtmlWordPopup.h"
#include "app/PageHtmlWindow.h"

namespace quillmere {

namespace {

// The DOM name of a key that types no character (or of a key pressed with
// Ctrl or Alt, where the letter's case follows Shift); empty for a key
// that types one without them.
wxString DomKeyName(const wxKeyEvent& event, bool withCtrlOrAlt) {
    const int code = event.GetKeyCode();
    switch (code) {
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT: return "ArrowLeft";
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT: return "ArrowRight";
        case WXK_UP:
        case WXK_NUMPAD_UP: return "ArrowUp";
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: return "ArrowDown";
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP: return "PageUp";
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: return "PageDown";
        case WXK_HOME:
        case WXK_NUMPAD_HOME: return "Home";
        case WXK_END:
        case WXK_NUMPAD_END: return "End";
        case WXK_ESCAPE: return "Escape";
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: return "Enter";
        case WXK_BACK: return "Backspace";
        case WXK_TAB: return "Tab";
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE: return "Delete";
        case WXK_INSERT: return "Insert";
        case WXK_MENU:
        case WXK_WINDOWS_MENU: return "ContextMenu";
        case WXK_NUMPAD_ADD: return "+";
        case WXK_NUMPAD_SUBTRACT: return "-";
        default: break;
    }
    if (code >= WXK_F1 && code <= WXK_F24) return wxString::Format("F%d", code - WXK_F1 + 1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) return wxString::Format("%d", code - WXK_NUMPAD0);
    if (!withCtrlOrAlt) return {};
    const wxChar c = event.GetUnicodeKey();
    if (c == WXK_NONE || c < 32) return {};
    if (c < 128 && wxIsalpha(c)) {
        return wxString(static_cast<wxChar>(event.ShiftDown() ? wxToupper(c) : wxTolower(c)));
    }
    return wxString(c);
}

}  // namespace

void HtmlPageView::OnKeyDown(wxKeyEvent& event) {
    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    if (ctrl && !alt && event.GetKeyCode() == 'A') {
        SelectAll();
        listener_.PageLeftUp();
        return;
    }
    const int code = event.GetKeyCode();
    if (ctrl && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) && popup_->StudyShownWord()) return;
    // A key (not a modifier pressed for the next one) ends the popup.
    if (code != WXK_CONTROL && code != WXK_SHIFT && code != WXK_ALT && code != WXK_RAW_CONTROL) popup_->Hide();
    const wxString key = DomKeyName(event, ctrl || alt);
    if (!key.empty() && listener_.PageKey(key, ctrl, alt, event.ShiftDown())) return;
    // Ctrl+Home and Ctrl+End: the page's start and end, at once (the
    // parts in between need not be in).
    if (ctrl && !alt && (code == WXK_HOME || code == WXK_NUMPAD_HOME || code == WXK_END || code == WXK_NUMPAD_END)) {
        const bool end = code == WXK_END || code == WXK_NUMPAD_END;
        // The end as soon as the page's height is known.
        ScrollOnNextPage({0, end ? std::numeric_limits<int>::max() / 2 : 0});
        ScrollWhenLaidOut();
        return;
    }
    event.Skip();
}

// A character typed without Ctrl or Alt goes to the search field.
void HtmlPageView::OnChar(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    if (event.ControlDown() || event.AltDown() || c <= 32 || c >= 127) {
        event.Skip();
        return;
    }
    if (!listener_.PageKey(wxString(c), false, false, event.ShiftDown())) event.Skip();
}

// After the window has ended the selection (or followed the link).
void HtmlPageView::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    html_->CallAfter([this] {
        // The window put its selection on the primary selection and left
        // the clipboard pointing there; the window's copies go to the
        // clipboard.
        wxTheClipboard->UsePrimarySelection(false);
        selection_ = CurrentSelection();
        listener_.PageLeftUp();
    });
}

// The selection is looked up, as in the web view.
void HtmlPageView::OnRightUp(wxMouseEvent&) {
    selection_ = CurrentSelection();
    listener_.PageRightUp();
}

void HtmlPageView::OnWheel(wxMouseEvent& event) {
    popup_->Hide();
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    listener_.PageCtrlWheel(event.GetWheelRotation() > 0 ? 1 : -1);
}

}  // namespace quillmere
