// AutoPaste: a look at the clipboard every AutoPastePeriod, showing a verse
// reference copied in any other program; and copy on select, whose copies
// of our own it tells apart from the other programs'.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

class wxDataObject;

#include "settings/Settings.h"

namespace quillmere {

class ClipboardText;

// How often AutoPaste looks at the clipboard, in milliseconds.
inline constexpr int AutoPastePeriod = 2000;

class AutoPasteWatcher : public wxEvtHandler {
public:
    // show: runs the query for a reference found on the clipboard. What is
    // on the clipboard at start is remembered, never shown.
    AutoPasteWatcher(const Settings& settings, std::function<void(const wxString& query)> show);
    ~AutoPasteWatcher() override;
    AutoPasteWatcher(const AutoPasteWatcher&) = delete;
    AutoPasteWatcher& operator=(const AutoPasteWatcher&) = delete;

    // Looks at the clipboard while the settings have AutoPaste on.
    void FollowSettings();
    void Stop();
    // The page's selection onto the clipboard (nothing when it is empty,
    // but the clipboard is emptied all the same).
    void CopySelection(const wxString& selection);
    // Data of ours onto the clipboard (taking it), whose text is text:
    // AutoPaste knows it for its own.
    void CopyData(const wxString& text, wxDataObject* data);

    // The clipboard's text as last seen or copied; nothing before the first.
    const std::optional<wxString>& LastText() const { return last_; }

private:
    void TakeSnapshot();
    void Ask();
    void OnText(const wxString& text);
    void Copy(const wxString& text);

    const Settings& settings_;
    std::function<void(const wxString&)> show_;
    wxTimer timer_;
    std::optional<wxString> last_;
    std::unique_ptr<ClipboardText> reader_;
    bool snapshotPending_ = false;
    // Our own copies so far, and their count when the clipboard was asked.
    unsigned long copies_ = 0;
    unsigned long requestedCopy_ = 0;
};

}  // namespace quillmere
