/*
 * Holds the page menu's fifteen entries as a constant table and builds each entry's key label from
 * the first window shortcut bound to its action, with the modifiers in the fixed order Ctrl, Alt,
 * Shift.
 */
#include "session/PageMenu.h"

#include <array>

namespace quillmere {

namespace {

using enum ShortcutAction;

constexpr std::array<PageMenuEntry, 15> Entries{{
    {"Copy with reference", CopyWithReference},
    {"Bookmark", Bookmark},
    {"Highlight...", HighlightMenu},
    {"Note...", EditNote},
    {"Look up in the dictionaries", LookUpWord},
    {"Read aloud", ReadAloud},
    {"Pause or resume reading", ReadPause},
    {"Stop reading", ReadStop},
    {"Find in page", Find},
    {"Print", Print},
    {"Larger text", Larger},
    {"Smaller text", Smaller},
    {"Back", Back},
    {"Forward", Forward},
    {"Help", Help},
}};

// DOM key names are shown shorter; any other key, such as "F10", is shown as it is named.
std::string_view KeyLabel(std::string_view key) {
    if (key == "ArrowLeft") return "Left";
    if (key == "ArrowRight") return "Right";
    if (key == "ArrowUp") return "Up";
    if (key == "ArrowDown") return "Down";
    if (key == "ContextMenu") return "Menu";
    return key;
}

}  // namespace

std::span<const PageMenuEntry> PageMenuEntries() { return Entries; }

std::string ShortcutLabel(ShortcutAction action) {
    for (const Shortcut& s : WindowShortcuts()) {
        if (s.action != action) continue;
        std::string label;
        if (s.modifiers & Modifiers::Ctrl) label += "Ctrl+";
        if (s.modifiers & Modifiers::Alt) label += "Alt+";
        if (s.modifiers & Modifiers::Shift) label += "Shift+";
        // With Ctrl and Shift on "ArrowLeft" the label is "Ctrl+Shift+Left".
        label += KeyLabel(s.key);
        return label;
    }
    return {};
}

}  // namespace quillmere
