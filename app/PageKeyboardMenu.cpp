/*
 * Builds a popup of the page's commands from PageMenuEntries each time it opens, numbering items
 * up from a fixed id, and runs the chosen action through perform_ only after PopupMenu has
 * returned; open_ is true while the popup shows, so an Open during it does nothing.
 */
#include "app/PageKeyboardMenu.h"

#include <optional>

#include <wx/menu.h>
#include <wx/window.h>

#include "session/PageMenu.h"

namespace quillmere {

PageKeyboardMenu::PageKeyboardMenu(wxWindow* owner, std::function<void(ShortcutAction)> perform)
    : owner_(owner), perform_(std::move(perform)) {}

void PageKeyboardMenu::Open(wxWindow* area) {
    if (open_) return;
    wxMenu menu;
    int id = wxID_HIGHEST + 400;
    const int firstId = id;
    for (const PageMenuEntry& entry : PageMenuEntries()) {
        wxString label = wxString::FromUTF8(entry.label.data(), entry.label.size());
        const std::string key = ShortcutLabel(entry.action);
        if (!key.empty()) label += "\t" + wxString::FromUTF8(key);
        menu.Append(id++, label);
    }
    std::optional<ShortcutAction> chosen;
    // The handler reads PageMenuEntries again, so an id maps to its action only while that returns
    // the same entries in the same order.
    menu.Bind(wxEVT_MENU, [&chosen, firstId](wxCommandEvent& event) {
        const auto entries = PageMenuEntries();
        const int index = event.GetId() - firstId;
        if (index >= 0 && index < static_cast<int>(entries.size())) chosen = entries[index].action;
    });
    const wxPoint at = area ? owner_->ScreenToClient(area->ClientToScreen(wxPoint(24, 24))) : wxPoint(24, 24);
    open_ = true;
    owner_->PopupMenu(&menu, at);
    open_ = false;
    if (chosen) perform_(*chosen);
}

}  // namespace quillmere
