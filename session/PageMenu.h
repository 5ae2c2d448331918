// The page's keyboard menu (the Menu key, Shift+F10): the commands a
// reader gives to the page, one table of them, shown in this order with the
// key of each beside it. A command joins the menu by a line in the table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "session/Shortcuts.h"

namespace quillmere {

struct PageMenuEntry {
    std::string_view label;
    ShortcutAction action;
};

std::span<const PageMenuEntry> PageMenuEntries();

// The key of the action's first shortcut as a menu shows it
// ("Ctrl+Shift+C", "Alt+Left"), "" for an action without one.
std::string ShortcutLabel(ShortcutAction action);

}  // namespace quillmere
