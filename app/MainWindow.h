// The main window: the top bar (banner, Back, Forward, the search field,
// Search, Settings, Help) above the page view, the find bar below it, and
// AutoPaste watching the clipboard. Every action ends in a small local step
// or in one query through the dispatcher.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "app/PageViewWindow.h"
#include "render/Page.h"
#include "session/Dispatcher.h"
#include "session/History.h"
#include "session/Shortcuts.h"
#include "settings/Settings.h"

class wxBitmapButton;
class wxComboBox;
class wxStaticBitmap;
class wxPanel;
class wxTextCtrl;

namespace quillmere {

class AutoPasteWatcher;
class DesktopTheme;
class FindBar;
class PageKeyboardMenu;
class PersonalDataPart;
class StudyPart;
class SyncPart;
class ReadAloudPart;
class SettingsDialog;
class TopBar;

class MainWindow : public wxFrame, public QueryHost, public PageViewListener {
public:
    MainWindow(Settings& settings, const wxString& title);
    ~MainWindow() override;

    // Runs a query through the dispatcher (no history, no title).
    void RunQuery(const std::string& query);
    // The history's first entry, at start-up.
    void AddFirstEntry(const wxString& entry) { AddHistoryEntry(entry); }

    // What the buttons, the keys, the links and the page ask for.
    // The field's query, as Enter or the Search button runs it.
    void Search();
    void GoBack();
    void GoForward();
    void ShowHelp();
    // A link's target (or a selection, or a reference AutoPaste found) as
    // the next query; addresses of the web go to the browser.
    void OpenLink(const wxString& target);
    void Perform(ShortcutAction action);
    // The page, the find bar and the top bar placed for the window's size.
    void Relayout();
    // The page and the top bar in the settings as they are now, the
    // field's query shown again where the page was (settings changed, the
    // desktop's theme switched).
    void ShowPageAgain();

    // "view:" sizes.
    void ApplySize();
    void ToggleFullScreen();

    // The base font size one step larger or smaller (Ctrl + wheel,
    // Ctrl+plus, Ctrl+minus), or back to the standard size (Ctrl+0).
    void ChangeFontSize(int direction);

    // What tests and the timing program look at.
    PageViewWindow& View() { return *pageView_; }
    wxComboBox* Field() const;
    const NavigationHistory& History() const { return history_; }
    Page& CurrentPage() { return *page_; }
    bool SettingsOpen() const { return settingsDialog_ != nullptr; }
    SettingsDialog* ShownSettingsDialog() const { return settingsDialog_; }
    wxStaticBitmap* BannerControl() const;
    wxBitmapButton* HelpControl() const;
    wxPanel* FindBarPanel() const;
    wxTextCtrl* FindText() const;
    wxString FindCountText() const;
    wxString LastClipboard() const;
    DesktopTheme& Theme() { return *desktopTheme_; }
    bool PageMenuOpen() const;

    // QueryHost
    bool ConfirmLongSearch(std::string_view message, std::string_view caption) override;
    void OpenSettings() override;
    void ApplyWindowSize(std::string_view sizeName) override;
    void YieldToEvents() override;
    void RunLibraryAction(const LibraryAction& action) override;
    bool OpenNoteEditor(std::string_view reference) override;
    bool OpenStudyNoteEditor(std::int64_t id) override;
    std::optional<std::string> AskText(std::string_view prompt, std::string_view caption,
                                       std::string_view value) override;
    void ReportError(std::string_view message) override;

    // The reader's bookmarks, notes and highlights in the window.
    PersonalDataPart& Personal() { return *personal_; }
    // Reading plans and the journal in the window.
    StudyPart& Study() { return *study_; }
    // Their synchronising through the sync folder.
    SyncPart& Sync() { return *sync_; }
    // Read aloud in the window.
    ReadAloudPart& Reader() { return *readAloud_; }

    // PageViewListener
    void PageLinkClicked(const wxString& target) override;
    void PageLeftUp() override;
    void PageRightUp() override;
    void PageCtrlWheel(int rotation) override;
    bool PageKey(const wxString& key, bool ctrl, bool alt, bool shift) override;
    void PageShown() override;
    void PageFound(long count) override;

    // Called each time a page is shown and laid out (tests, timing).
    std::function<void()> pageShownHook;

    // Answers the confirmation without a dialog (for scripted runs).
    void SetConfirmAnswerForTesting(int answer) { confirmAnswer_ = answer; }

private:
    // After this long without typing, the field's word is marked in the page.
    static constexpr int TypingDelay = 1000;

    void BindFieldEvents();
    void SetupShortcuts();
    void SetTitleFromField();
    void FocusField();
    // F6: from the field (or a bar) to the page, from the page to the field.
    void SwitchFocus();
    // After a query the page's heading gets the focus once the page is
    // shown; a letter typed in the page then starts a new query in the
    // field, as typing over the field's selected text would.
    void FocusHeadingWhenShown();
    void SaveScrollOf(int entry);
    std::string FieldQuery() const;
    // The query of the history entry shown.
    std::string ShownQuery() const;
    void AddHistoryEntry(const wxString& entry);
    void ShowEntry(int entry);
    void ChooseFromHistory(int selection);
    void ShowMarkedWord();
    void ScrollFromField(wxKeyEvent& event);
    void WheelOverField(wxMouseEvent& event);
    void OnClose(wxCloseEvent& event);

    Settings& settings_;
    std::unique_ptr<TopBar> topBar_;
    // The page view goes before the window's children do (its destructor
    // takes its own windows with it).
    std::unique_ptr<PageViewWindow> pageView_;
    FindBar* findBar_ = nullptr;
    std::unique_ptr<Page> page_;
    std::unique_ptr<QueryContext> context_;
    std::unique_ptr<AutoPasteWatcher> autoPaste_;
    std::unique_ptr<PageKeyboardMenu> pageMenu_;
    std::unique_ptr<DesktopTheme> desktopTheme_;
    std::unique_ptr<PersonalDataPart> personal_;
    std::unique_ptr<StudyPart> study_;
    std::unique_ptr<SyncPart> sync_;
    std::unique_ptr<ReadAloudPart> readAloud_;
    bool headingFocusPending_ = false;
    bool newQueryOnTyping_ = false;
    bool pageHadFocus_ = false;
    bool caretBrowsing_ = false;
    wxTimer typingTimer_;
    NavigationHistory history_;
    SettingsDialog* settingsDialog_ = nullptr;
    int confirmAnswer_ = 0;  // 0: ask; otherwise wxID_YES or wxID_NO
};

}  // namespace quillmere
