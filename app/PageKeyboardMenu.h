// The page's keyboard menu: a small popup of the page's commands, opened
// from the keyboard (the Menu key, Shift+F10) over the page, made from the
// one table of them (session/PageMenu.h). The right mouse button keeps its
// own meaning (looking up the selection).
#pragma once

#include <functional>

#include "session/Shortcuts.h"

class wxWindow;

namespace quillmere {

class PageKeyboardMenu {
public:
    // owner: the window the menu opens in; perform: runs a chosen command.
    PageKeyboardMenu(wxWindow* owner, std::function<void(ShortcutAction)> perform);

    // Opens the menu at the top left of the area (the page), and runs the
    // command chosen in it once it has closed.
    void Open(wxWindow* area);
    bool IsOpen() const { return open_; }

private:
    wxWindow* owner_;
    std::function<void(ShortcutAction)> perform_;
    bool open_ = false;
};

}  // namespace quillmere
