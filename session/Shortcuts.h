// The window's keys in one table: each shortcut's modifiers, its key and the
// action it runs. The window's accelerators, the keys the page hands to the
// window, and the page script's list of keys it keeps from the web view are
// all made from this table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillmere {

enum class ShortcutAction {
    Back,
    Forward,
    FocusField,    // the field gets the focus with its text selected
    SwitchFocus,   // from the field to the page, from the page to the field
    ReturnToField, // the field gets the focus as it is
    Help,
    Find,
    Print,
    Larger,
    Smaller,
    StandardSize,
    Close,
    CopyWithReference,  // the selected verses (or the page's) with their reference
    PageMenu,           // the page's keyboard menu
    // The reader's own data, on the verses selected or the passage shown.
    Bookmark,
    EditNote,
    HighlightMenu,  // the small menu of the highlight colours
    Highlight1,     // the highlight colours by their numbers (HighlightColours)
    Highlight2,
    Highlight3,
    Highlight4,
    Highlight5,
    RemoveHighlight,
    LookUpWord,  // the selected word in the dictionaries ("dictionary:WORD")
    // Reading plans and the journal of study notes.
    PlanDone,       // today's reading of the running plan checked off
    NewStudyNote,   // the study note editor on a new note
    // The keyboard in the page: a caret to move and select with, the popup
    // of the original word at the caret, its word study.
    CaretBrowsing,
    WordAtCaret,
    WordStudy,
    // Read aloud: the selection, or the page from the verse at the reading
    // position; pause and resume, stop, the next and previous verse, speed.
    ReadAloud,
    ReadPause,
    ReadStop,
    ReadNext,
    ReadPrevious,
    ReadFaster,
    ReadSlower,
};

// The highlight colour number (1 ..) of a Highlight action; 0 for
// RemoveHighlight and any other action.
int HighlightNumberOf(ShortcutAction action);

namespace Modifiers {
inline constexpr unsigned None = 0;
inline constexpr unsigned Ctrl = 1;
inline constexpr unsigned Alt = 2;
inline constexpr unsigned Shift = 4;
}  // namespace Modifiers

// Where a shortcut is taken: as an accelerator of the window (the field and
// the bars have the focus), from the page (the web view has it), or both.
namespace ShortcutPaths {
inline constexpr unsigned Accelerator = 1;
inline constexpr unsigned Page = 2;
inline constexpr unsigned Both = Accelerator | Page;
}  // namespace ShortcutPaths

struct Shortcut {
    unsigned modifiers;
    // The key by the page's name for it ("ArrowLeft", "F1", "+", "L"; a
    // letter in upper case stands for both cases), or a key of the number
    // pad ("NumpadAdd", "NumpadSubtract", "Numpad0"), which the page reports
    // under its main key's name.
    std::string_view key;
    ShortcutAction action;
    unsigned paths;
};

// Every shortcut, in the order of the window's accelerator table.
std::span<const Shortcut> WindowShortcuts();

// The shortcut as a reader is told it, in the help page and the man page:
// "Ctrl+Shift+C", "Alt+Left", "Menu", "Shift+F10". The plus and minus keys go
// by their names, and the forms the table lists for the same key (the number
// pad's, Ctrl + equals and Ctrl + Shift + equals for plus, Ctrl + Shift +
// minus as the page names it) all read "Ctrl+plus", "Ctrl+minus", "Ctrl+0".
std::string ShortcutKeyText(const Shortcut& shortcut);

// The action's keys as ShortcutKeyText gives them, each once, in the order
// of the table, joined by ", "; empty for an action without one.
std::string ShortcutKeysText(ShortcutAction action);

// What the action does, in a few words ("Back to the page before"; the
// highlight colours by their names in the highlight table).
std::string ShortcutDescription(ShortcutAction action);

// A key pressed in the page, by its DOM key name and modifiers: Ctrl and
// Alt must be as the shortcut has them; Shift must be pressed for a
// shortcut that has it and is not looked at for one without.
std::optional<ShortcutAction> PageShortcut(std::string_view key, bool ctrl, bool alt, bool shift = false);

// What a key pressed in the page does to the window: a shortcut, or typing
// into the search field (Backspace, Enter runs the field's query, a
// printable character is added to it), or nothing.
struct PageKeyEffect {
    enum Kind { None, Shortcut, Backspace, Run, Append } kind = None;
    ShortcutAction action = ShortcutAction::Back;  // for Shortcut
    char typed = 0;                                 // for Append
};
PageKeyEffect PageKeyFor(std::string_view key, bool ctrl, bool alt, bool shift);

// The page script's lists of keys it keeps from the web view (and hands to
// the window): a JavaScript regular expression matching the whole key name,
// for keys pressed with Ctrl or Alt, and for keys pressed without them
// (the page's shortcuts and the keys that type into the field but are not
// printable characters: Enter, Backspace).
std::string PageKeyPattern(bool ctrlOrAlt);

}  // namespace quillmere
