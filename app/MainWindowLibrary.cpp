// The library page's links: what they ask is done after the click has
// been handled, a transfer with its progress shown, and the library page
// comes back with the outcome.
#include <atomic>

#include <wx/combobox.h>

#include "app/LibraryTransfer.h"
#include "app/MainWindow.h"
#include "settings/SettingsFile.h"

namespace quillmere {

void MainWindow::RunLibraryAction(const LibraryAction& action) {
    CallAfter([this, action] {
        std::string message;
        if (action.Transfers()) {
            message = RunLibraryTransfer(this, action, settings_);
        } else {
            const std::atomic<bool> cancel{false};
            message = PerformLibraryAction(action, settings_, {}, cancel);
            // A parallel Bible or commentary chosen here is kept as the
            // settings dialog keeps its choices.
            SaveSettings(settings_, settings_.platform);
        }
        context_->libraryMessage = message;
        const wxString library = "about:library";
        Field()->ChangeValue(library);
        RunQuery(library.utf8_string());
        if (history_.Count() == 0 || history_.Entries().back() != "about:library") AddHistoryEntry(library);
        SetTitleFromField();
    });
}

}  // namespace quillmere
