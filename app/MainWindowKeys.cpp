// Keys and the wheel: the window's shortcuts (from the one table of them),
// typing into the page goes to the search field, arrow keys in the field
// scroll the page, Ctrl + wheel changes the font size.
#include <wx/combobox.h>

#include "app/AutoPasteWatcher.h"
#include "app/CitationCopy.h"
#include "app/FindBar.h"
#include "app/MainWindow.h"
#include "app/PageKeyboardMenu.h"
#include "app/PersonalDataPart.h"
#include "session/TopicQueries.h"
#include "app/StudyPart.h"
#include "app/ReadAloudPart.h"
#include "session/WindowRules.h"

namespace quillmere {

namespace {

// The accelerators' command ids: this and the next, one for each shortcut.
constexpr int FirstShortcutId = wxID_HIGHEST + 100;

// Maps the shortcut table's key names to toolkit key codes. A one-character name passes through as
// its byte value, so "F" gives 70. Any other unlisted name gives 0.
int ToolkitKey(std::string_view key) {
    if (key == "ArrowLeft") return WXK_LEFT;
    if (key == "ArrowRight") return WXK_RIGHT;
    if (key == "F1") return WXK_F1;
    if (key == "F6") return WXK_F6;
    if (key == "F7") return WXK_F7;
    if (key == "ArrowUp") return WXK_UP;
    if (key == "ArrowDown") return WXK_DOWN;
    if (key == "PageUp") return WXK_PAGEUP;
    if (key == "PageDown") return WXK_PAGEDOWN;
    if (key == "Enter") return WXK_RETURN;
    if (key == "F10") return WXK_F10;
    if (key == "ContextMenu") return WXK_WINDOWS_MENU;
    if (key == "Escape") return WXK_ESCAPE;
    if (key == "NumpadAdd") return WXK_NUMPAD_ADD;
    if (key == "NumpadSubtract") return WXK_NUMPAD_SUBTRACT;
    if (key == "Numpad0") return WXK_NUMPAD0;
    return key.size() == 1 ? static_cast<unsigned char>(key[0]) : 0;
}

// Each of the Ctrl, Alt and Shift bits adds its own accelerator flag. With no bits set the result
// stays wxACCEL_NORMAL.
int ToolkitModifiers(unsigned modifiers) {
    int flags = wxACCEL_NORMAL;
    if (modifiers & Modifiers::Ctrl) flags |= wxACCEL_CTRL;
    if (modifiers & Modifiers::Alt) flags |= wxACCEL_ALT;
    if (modifiers & Modifiers::Shift) flags |= wxACCEL_SHIFT;
    return flags;
}

}  // namespace

// Turns the shortcut table into the window's accelerator table. Each kept entry gets the next
// command id from FirstShortcutId, and a menu handler on that id calls Perform with the entry's
// action. Ids advance only for kept entries: if only the first and third entries are accelerators,
// they get FirstShortcutId and FirstShortcutId + 1.
void MainWindow::SetupShortcuts() {
    std::vector<wxAcceleratorEntry> entries;
    int id = FirstShortcutId;
    for (const Shortcut& s : WindowShortcuts()) {
        // Entries not marked for the accelerator path are skipped and use up no id.
        if (!(s.paths & ShortcutPaths::Accelerator)) continue;
        entries.emplace_back(ToolkitModifiers(s.modifiers), ToolkitKey(s.key), id);
        // The action is captured by value, so the handler does not refer to the loop's shortcut
        // object after the loop ends.
        Bind(wxEVT_MENU, [this, action = s.action](wxCommandEvent&) { Perform(action); }, id);
        ++id;
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// Every shortcut path ends here, whether it comes from an accelerator or from PageKey.
void MainWindow::Perform(ShortcutAction action) {
    // The read-aloud part sees each action first. If it reports the action as handled, nothing
    // below runs.
    if (readAloud_->Perform(action)) return;
    switch (action) {
        case ShortcutAction::Back: GoBack(); break;
        case ShortcutAction::Forward: GoForward(); break;
        case ShortcutAction::FocusField: FocusField(); break;
        case ShortcutAction::ReturnToField: Field()->SetFocus(); break;
        case ShortcutAction::Help: ShowHelp(); break;
        case ShortcutAction::Find: findBar_->Open(); break;
        case ShortcutAction::Print: pageView_->Print(); break;
        case ShortcutAction::Larger: ChangeFontSize(1); break;
        case ShortcutAction::Smaller: ChangeFontSize(-1); break;
        case ShortcutAction::StandardSize: ChangeFontSize(0); break;
        case ShortcutAction::Close: Close(); break;
        case ShortcutAction::CopyWithReference: quillmere::CopyWithReference(*pageView_, *page_, *autoPaste_); break;
        case ShortcutAction::PageMenu: pageMenu_->Open(pageView_->Window()); break;
        case ShortcutAction::Bookmark: personal_->Bookmark(); break;
        case ShortcutAction::EditNote: {
            // The editor is modal: the focus goes back where it was.
            wxWindow* focus = wxWindow::FindFocus();
            // The page counts as focused when no window has the focus, or when the focus is the
            // page view's window or lies inside it.
            const bool inPage = !focus || focus == pageView_->Window() || pageView_->Window()->IsDescendant(focus);
            personal_->EditNote();
            // Only when the note was edited from the page is the focus put back on the page by
            // hand.
            if (inPage) pageView_->Focus();
            break;
        }
        case ShortcutAction::HighlightMenu: personal_->ShowHighlightMenu(); break;
        case ShortcutAction::Highlight1:
        case ShortcutAction::Highlight2:
        case ShortcutAction::Highlight3:
        case ShortcutAction::Highlight4:
        case ShortcutAction::Highlight5:
        // All five highlight actions and RemoveHighlight go through one call. HighlightNumberOf
        // picks the number passed to Highlight.
        case ShortcutAction::RemoveHighlight: personal_->Highlight(HighlightNumberOf(action)); break;
        case ShortcutAction::LookUpWord: {
            // The selected text is turned into a dictionary query. An empty query opens nothing.
            const std::string query = DictionaryQueryFor(pageView_->CurrentSelection().utf8_string());
            if (!query.empty()) OpenLink(wxString::FromUTF8(query));
            break;
        }
        case ShortcutAction::PlanDone: study_->CheckTodayOff(); break;
        case ShortcutAction::NewStudyNote: study_->NewStudyNote(); break;
        case ShortcutAction::SwitchFocus: SwitchFocus(); break;
        // The caret-browsing state is kept in the window. The page view is given the new state,
        // and it announces it.
        case ShortcutAction::CaretBrowsing:
            caretBrowsing_ = !caretBrowsing_;
            pageView_->SetCaretBrowsing(caretBrowsing_);
            pageView_->Announce(caretBrowsing_ ? "Caret on" : "Caret off");
            break;
        case ShortcutAction::WordAtCaret: pageView_->ShowWordAtCaret(); break;
        case ShortcutAction::WordStudy: pageView_->StudyPopupWord(); break;
        case ShortcutAction::ReadAloud:
        case ShortcutAction::ReadPause:
        case ShortcutAction::ReadStop:
        case ShortcutAction::ReadNext:
        case ShortcutAction::ReadPrevious:
        case ShortcutAction::ReadFaster:
        // These are listed so that the switch covers every action. They reach this point only when
        // the read-aloud part declined them, and then nothing happens.
        case ShortcutAction::ReadSlower: break;  // the read-aloud part's
    }
}

// Direction 0 stores -1, the value used here for the standard size. A positive direction takes a
// step up through FontSizeStep and a negative one a step down. Either way the page is restyled
// from the preferences.
void MainWindow::ChangeFontSize(int direction) {
    if (direction == 0) {
        settings_.preferences.fontSize = -1;
    } else {
        settings_.preferences.fontSize = FontSizeStep(settings_.preferences.fontSize, direction > 0);
    }
    pageView_->ApplyStyle();
}

// One step per wheel event, whatever its size. A rotation of 0 counts as upward and enlarges.
void MainWindow::PageCtrlWheel(int rotation) { ChangeFontSize(rotation >= 0 ? 1 : -1); }

// In the field, Enter runs the search and a double-click selects all the text. A pick from the
// drop-down goes to the history, each text change restarts the typing timer, and keys and the
// wheel go to the handlers below.
void MainWindow::BindFieldEvents() {
    wxComboBox* field = Field();
    field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Search(); });
    field->Bind(wxEVT_LEFT_DCLICK, [field](wxMouseEvent&) { field->SelectAll(); });
    field->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) { ChooseFromHistory(event.GetSelection()); });
    // wxTimer::Start restarts a running timer, so the timer fires only once typing has paused for
    // TypingDelay.
    field->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { typingTimer_.Start(TypingDelay); });
    field->Bind(wxEVT_KEY_DOWN, &MainWindow::ScrollFromField, this);
    field->Bind(wxEVT_MOUSEWHEEL, &MainWindow::WheelOverField, this);
}

void MainWindow::WheelOverField(wxMouseEvent& event) {
    if (event.ControlDown()) {
        ChangeFontSize(event.GetWheelRotation() >= 0 ? 1 : -1);
        return;
    }
    // A reported wheel delta of 0 falls back to 120 so that the division below never divides by
    // zero.
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    // A rotation of 120 with delta 120 gives ScrollBy(-3, 0), and -240 gives 6. The division
    // truncates, so a rotation of 30 gives -90 / 120 = 0 and does not scroll.
    pageView_->ScrollBy(-3 * event.GetWheelRotation() / delta, 0);
}

// Up and Down, main and keypad, scroll the page by ±1 in ScrollBy's first argument. Page Up and
// Page Down use the second argument. These keys are consumed. Any other key is skipped on, so the
// field edits as usual.
void MainWindow::ScrollFromField(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP: pageView_->ScrollBy(-1, 0); return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN: pageView_->ScrollBy(1, 0); return;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP: pageView_->ScrollBy(0, -1); return;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN: pageView_->ScrollBy(0, 1); return;
        default: event.Skip();
    }
}

// A key pressed in the page: a shortcut, or typing into the search field.
bool MainWindow::PageKey(const wxString& key, bool ctrl, bool alt, bool shift) {
    // Returns true when the key was used, and false only for PageKeyEffect::None.
    const PageKeyEffect effect = PageKeyFor(key.utf8_string(), ctrl, alt, shift);
    switch (effect.kind) {
        case PageKeyEffect::Shortcut: Perform(effect.action); return true;
        case PageKeyEffect::Backspace: {
            // Right after a query, Backspace empties the whole field rather than taking off one
            // character.
            if (newQueryOnTyping_) {
                newQueryOnTyping_ = false;
                Field()->SetValue(wxString());
                return true;
            }
            const wxString text = Field()->GetValue();
            // Otherwise the last character goes. An empty field stays as it is, and the key still
            // counts as used.
            if (!text.empty()) Field()->SetValue(text.Left(text.length() - 1));
            return true;
        }
        case PageKeyEffect::Run: Search(); return true;
        case PageKeyEffect::Append:
            if (newQueryOnTyping_) {
                // The first letter after a query starts a new one in the field.
                newQueryOnTyping_ = false;
                // The focus stays in the page, so the letters that follow
                // arrive in the order they were typed.
                Field()->SetValue(wxString(wxUniChar(effect.typed)));
                return true;
            }
            // Adds the typed character at the end of the field, so "Joh" followed by n gives
            // "John".
            Field()->SetValue(Field()->GetValue() + wxUniChar(effect.typed));
            return true;
        case PageKeyEffect::None: break;
    }
    return false;
}

}  // namespace quillmere
