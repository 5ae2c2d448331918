#include "session/Shortcuts.h"

#include <array>
#include <vector>

#include "data/AsciiText.h"
#include "render/HighlightColours.h"

namespace quillmere {

namespace {

using namespace Modifiers;
using ShortcutPaths::Accelerator;
using ShortcutPaths::Both;
using ShortcutPaths::Page;
using enum ShortcutAction;

// Two to a line, in the order of the accelerator table.
constexpr std::array<Shortcut, 43> Table = {{
    {Alt, "ArrowLeft", Back, Both},           {Alt, "ArrowRight", Forward, Both},
    {Ctrl, "L", FocusField, Both},            {None, "F6", SwitchFocus, Both},
    {None, "F1", Help, Both},                 {Ctrl, "F", Find, Both},
    {Ctrl, "P", Print, Both},                 {Ctrl, "+", Larger, Both},
    // The page reports the number pad's keys under their main keys' names;
    // Ctrl + Shift + equals is Ctrl + plus where plus is shifted.
    {Ctrl, "=", Larger, Both},                {Ctrl, "NumpadAdd", Larger, Accelerator},
    {Ctrl | Shift, "=", Larger, Both},        {Ctrl, "-", Smaller, Both},
    {Ctrl, "NumpadSubtract", Smaller, Accelerator}, {Ctrl, "0", StandardSize, Both},
    {Ctrl, "Numpad0", StandardSize, Accelerator},   {Ctrl, "Q", Close, Both},
    // Ctrl + Shift + minus as the page names it (the window has no
    // accelerator for it), and Escape, which leaves the page for the field.
    {Ctrl, "_", Smaller, Page},               {None, "Escape", ReturnToField, Page},
    // Ctrl + C without Shift stays the page's own copy: the page script
    // keeps only the upper case of this letter from the web view.
    {Ctrl | Shift, "C", CopyWithReference, Both},
    {None, "ContextMenu", PageMenu, Both},    {Shift, "F10", PageMenu, Both},
    // The reader's bookmarks, notes and highlights.
    {Ctrl, "D", Bookmark, Both},              {Ctrl, "E", EditNote, Both},
    {Ctrl, "H", HighlightMenu, Both},         {Alt, "1", Highlight1, Both},
    {Alt, "2", Highlight2, Both},             {Alt, "3", Highlight3, Both},
    {Alt, "4", Highlight4, Both},             {Alt, "5", Highlight5, Both},
    {Alt, "0", RemoveHighlight, Both},
    {Ctrl, "K", LookUpWord, Both},
    // Reading plans and the journal.
    {None, "F9", PlanDone, Both},              {Ctrl, "J", NewStudyNote, Both},
    // The keyboard in the page. Ctrl + Enter is the page's alone: in the
    // field it is no command.
    {None, "F7", CaretBrowsing, Both},        {Ctrl, "I", WordAtCaret, Both},
    {Ctrl, "Enter", WordStudy, Page},
    // Read aloud.
    {Ctrl, "R", ReadAloud, Both},             {Alt, "P", ReadPause, Both},
    {Alt, "S", ReadStop, Both},               {Alt, "ArrowDown", ReadNext, Both},
    {Alt, "ArrowUp", ReadPrevious, Both},     {Alt, "PageUp", ReadFaster, Both},
    {Alt, "PageDown", ReadSlower, Both},
}};

bool IsUpperLetter(std::string_view key) { return key.size() == 1 && IsAsciiUpperLetter(key[0]); }

bool SameKey(std::string_view shortcutKey, std::string_view pressed) {
    if (IsUpperLetter(shortcutKey) && pressed.size() == 1 && IsAsciiLowerLetter(pressed[0])) {
        return AsciiLowerChar(shortcutKey[0]) == pressed[0];
    }
    return shortcutKey == pressed;
}

// The key name as a piece of a regular expression that matches it alone.
void AppendLiteral(std::string& out, std::string_view text) {
    for (char c : text) {
        if (std::string_view("\\^$.*+?()[]{}|/-").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
}

// The name a reader knows a key by; the keys the number pad and Shift
// give another name stand for the main key.
std::string_view ReaderKeyName(std::string_view key) {
    if (key == "ArrowLeft") return "Left";
    if (key == "ArrowRight") return "Right";
    if (key == "ArrowUp") return "Up";
    if (key == "ArrowDown") return "Down";
    if (key == "ContextMenu") return "Menu";
    if (key == "+" || key == "=" || key == "NumpadAdd") return "plus";
    if (key == "-" || key == "_" || key == "NumpadSubtract") return "minus";
    if (key == "Numpad0") return "0";
    return key;
}

}  // namespace

std::span<const Shortcut> WindowShortcuts() { return Table; }

std::string ShortcutKeyText(const Shortcut& shortcut) {
    const std::string_view name = ReaderKeyName(shortcut.key);
    std::string text;
    if (shortcut.modifiers & Ctrl) text += "Ctrl+";
    if (shortcut.modifiers & Alt) text += "Alt+";
    // Shift is part of typing plus on most keyboards, and the page names
    // Ctrl + Shift + minus "_": the reader presses the plus or minus key.
    if ((shortcut.modifiers & Shift) && name != "plus" && name != "minus") text += "Shift+";
    return text += name;
}

std::string ShortcutKeysText(ShortcutAction action) {
    std::vector<std::string> keys;
    for (const Shortcut& s : Table) {
        if (s.action != action) continue;
        std::string key = ShortcutKeyText(s);
        bool known = false;
        for (const std::string& k : keys) known = known || k == key;
        if (!known) keys.push_back(std::move(key));
    }
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) text += ", ";
        text += key;
    }
    return text;
}

std::string ShortcutDescription(ShortcutAction action) {
    // The colours by the highlight table's names.
    if (const HighlightColour* colour = HighlightByNumber(HighlightNumberOf(action)))
        return "Highlight the verses in " + std::string(colour->name);
    switch (action) {
        case Back: return "Back to the page before";
        case Forward: return "Forward again";
        case FocusField: return "To the search field, its text selected";
        case SwitchFocus: return "Between the search field and the page";
        case ReturnToField: return "From the page back to the search field";
        case Help: return "This help page";
        case Find: return "Find in the page";
        case Print: return "Print the page";
        case Larger: return "A larger font";
        case Smaller: return "A smaller font";
        case StandardSize: return "The standard font size";
        case Close: return "Close the window";
        case CopyWithReference: return "Copy the selected verses (or the page's) with their reference";
        case PageMenu: return "The page's own menu";
        case Bookmark: return "Bookmark the verses selected or the passage shown";
        case EditNote: return "Write or edit the note on the verses";
        case HighlightMenu: return "A menu of the highlight colours";
        case Highlight1:
        case Highlight2:
        case Highlight3:
        case Highlight4:
        case Highlight5: break;
        case RemoveHighlight: return "Take the highlight off";
        case LookUpWord: return "Look up the selected word in the dictionaries";
        case PlanDone: return "Check today's reading of the plan off";
        case NewStudyNote: return "Write a new study note in the journal";
        case CaretBrowsing: return "A caret in the page, to move and select with the arrow keys (on or off)";
        case WordAtCaret: return "The original word at the caret, in its popup";
        case WordStudy: return "The word study of the popup's word";
        case ReadAloud: return "Read aloud the selected verses, or the page from the verse at the reading position";
        case ReadPause: return "Pause or resume reading aloud";
        case ReadStop: return "Stop reading aloud";
        case ReadNext: return "Read the next verse";
        case ReadPrevious: return "Read the verse before";
        case ReadFaster: return "Read faster";
        case ReadSlower: return "Read slower";
    }
    return {};
}

int HighlightNumberOf(ShortcutAction action) {
    switch (action) {
        case Highlight1: return 1;
        case Highlight2: return 2;
        case Highlight3: return 3;
        case Highlight4: return 4;
        case Highlight5: return 5;
        default: return 0;
    }
}

std::optional<ShortcutAction> PageShortcut(std::string_view key, bool ctrl, bool alt, bool shift) {
    for (const Shortcut& s : Table) {
        if (!(s.paths & ShortcutPaths::Page)) continue;
        if (ctrl != ((s.modifiers & Ctrl) != 0) || alt != ((s.modifiers & Alt) != 0)) continue;
        if ((s.modifiers & Shift) && !shift) continue;
        if (SameKey(s.key, key)) return s.action;
    }
    return std::nullopt;
}

PageKeyEffect PageKeyFor(std::string_view key, bool ctrl, bool alt, bool shift) {
    PageKeyEffect effect;
    if (const auto action = PageShortcut(key, ctrl, alt, shift)) {
        effect.kind = PageKeyEffect::Shortcut;
        effect.action = *action;
        return effect;
    }
    if (ctrl || alt) return effect;
    if (key == "Backspace") {
        effect.kind = PageKeyEffect::Backspace;
    } else if (key == "Enter") {
        effect.kind = PageKeyEffect::Run;
    } else if (key.size() == 1 && key[0] > 32 && key[0] < 126) {
        effect.kind = PageKeyEffect::Append;
        effect.typed = key[0];
    }
    return effect;
}

std::string PageKeyPattern(bool ctrlOrAlt) {
    std::vector<std::string> names;
    const auto add = [&names](std::string name) {
        for (const std::string& n : names) {
            if (n == name) return;
        }
        names.push_back(std::move(name));
    };
    for (const Shortcut& s : Table) {
        if (!(s.paths & ShortcutPaths::Page)) continue;
        if (((s.modifiers & (Ctrl | Alt)) != 0) != ctrlOrAlt) continue;
        add(std::string(s.key));
        if (IsUpperLetter(s.key) && !(s.modifiers & Shift)) add(std::string(1, AsciiLowerChar(s.key[0])));
    }
    if (!ctrlOrAlt) {
        add("Enter");
        add("Backspace");
    }
    std::string pattern = "^(";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) pattern += '|';
        AppendLiteral(pattern, names[i]);
    }
    pattern += ")$";
    return pattern;
}

}  // namespace quillmere
