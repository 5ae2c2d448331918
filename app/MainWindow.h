// The main window: a top bar (banner, Back, Forward, the search field,
// Search, Settings, Help) above the page view. Every action ends in a small
// local step or in one query through the dispatcher.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <wx/bmpbndl.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "app/ClipboardText.h"
#include "session/Dispatcher.h"
#include "session/History.h"
#include "app/WebPageView.h"
#include "render/Page.h"
#include "settings/Settings.h"

class wxBitmapButton;
class wxBoxSizer;
class wxComboBox;
class wxStaticBitmap;
class wxPanel;
class wxTextCtrl;
class wxStaticText;

namespace quillmere {

class SettingsForm;

class QuillmereForm : public wxFrame, public QueryHost, public PageViewListener {
public:
    QuillmereForm(Settings& settings, const wxString& title);
    ~QuillmereForm() override;

    // Runs a query through the dispatcher (no history, no title).
    void RunQuery(const std::string& query);
    // The history's first entry, at start-up.
    void AddFirstEntry(const wxString& entry) { AddHistoryEntry(entry); }

    // What tests and the timing program look at.
    WebPageView& View() { return *PageView; }
    wxComboBox* Field() const { return SearchField; }
    const NavigationHistory& History() const { return history_; }
    Page& CurrentPage() { return *page_; }
    bool SettingsOpen() const { return SettingsDialog != nullptr; }
    SettingsForm* OpenSettingsForm() const { return SettingsDialog; }
    wxStaticBitmap* BannerControl() const { return Banner; }
    wxBitmapButton* HelpControl() const { return HelpButton; }
    wxPanel* FindBarPanel() const { return findBar_; }
    wxTextCtrl* FindText() const { return findText_; }
    wxString FindCountText() const;
    wxString LastClipboard() const { return LastClipboardText; }

    // The handlers, in the order the window binds them.
    virtual void OnWindowSize(wxSizeEvent& event);
    virtual void OnSearch(wxCommandEvent& event);
    virtual void OnSearchTextChanged(wxCommandEvent& event);
    virtual void OnSearchFieldWheel(wxMouseEvent& event);
    virtual void OnBack(wxCommandEvent& event);
    virtual void OnForward(wxCommandEvent& event);
    virtual void OnSettings(wxCommandEvent& event);
    virtual void OnHelp(wxCommandEvent& event);
    virtual void OnHistorySelected(wxCommandEvent& event);
    virtual void OnSearchFieldDoubleClick(wxMouseEvent& event);
    virtual void OnPageLeftUp(wxMouseEvent& event);
    virtual void OnPageRightUp(wxMouseEvent& event);
    virtual void OnPageWheel(wxMouseEvent& event);
    virtual void OnPageChar(wxKeyEvent& event);
    virtual void OnSearchFieldChar(wxKeyEvent& event);
    virtual void OnActivate(wxActivateEvent& event);
    virtual void OnPaint(wxPaintEvent& event);

    void OnLinkClicked(const wxString& target);
    void OnAutoPasteTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);

    // "view:" sizes.
    void ApplySize();
    void ToggleFullScreen();

    // The base font size one step larger or smaller (Ctrl + wheel,
    // Ctrl+plus, Ctrl+minus), or back to the standard size (Ctrl+0).
    void ChangeFontSize(int direction);

    // QueryHost
    bool ConfirmLongSearch(std::string_view message, std::string_view caption) override;
    void OpenSettings() override;
    void ApplyWindowSize(std::string_view sizeName) override;
    void YieldToEvents() override;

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
    void BuildTopBar();
    wxBitmapButton* MakeButton(const char* icon, const wxString& tip, void (QuillmereForm::*handler)(wxCommandEvent&));
    void ApplyOrangeBackground();
    // The five buttons of the top bar, in their order.
    std::array<wxWindow*, 5> TopBarButtons() const;
    void ApplyPageFonts();
    void SetTitleFromField();
    void FocusField();
    void SaveScrollOf(int entry);
    std::string FieldQuery(bool utf8Fallback) const;
    void AddHistoryEntry(const wxString& entry);
    void ShowEntry(int entry);
    void OnTypingTimer(wxTimerEvent& event);
    void TakeClipboardSnapshot();
    void AskClipboard();
    void OnClipboardText(const wxString& text);
    void CopyToClipboard(const wxString& text);
    void SwitchBanner(bool wide);
    void SetupShortcuts();
    void BuildFindBar();
    void ShowFindBar();
    void HideFindBar();
    void FindInPage(bool backwards);

    Settings& settings_;
    wxBoxSizer* TopBarSizer = nullptr;
    WebPageView* PageView = nullptr;
    std::unique_ptr<WebPageView> pageViewOwner_;
    std::unique_ptr<Page> page_;
    std::unique_ptr<QueryContext> context_;
    wxTimer AutoPasteTimer;
    wxTimer TypingTimer;
    wxString LastClipboardText;
    std::unique_ptr<ClipboardText> clipboardReader_;
    bool snapshotPending_ = false;
    // Our own copies so far, and their count when the clipboard was asked.
    unsigned long copies_ = 0;
    unsigned long requestedCopy_ = 0;
    wxStaticBitmap* Banner = nullptr;
    wxComboBox* SearchField = nullptr;
    wxBitmapButton* BackButton = nullptr;
    wxBitmapButton* ForwardButton = nullptr;
    wxBitmapButton* SearchButton = nullptr;
    wxBitmapButton* SettingsButton = nullptr;
    wxBitmapButton* HelpButton = nullptr;
    NavigationHistory history_;
    SettingsForm* SettingsDialog = nullptr;
    wxPanel* findBar_ = nullptr;
    wxTextCtrl* findText_ = nullptr;
    wxStaticText* findCount_ = nullptr;
    std::string paintedTopBar_;  // what the controls' bitmaps were last painted for
    int confirmAnswer_ = 0;  // 0: ask; otherwise wxID_YES or wxID_NO
    bool running_ = false;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace quillmere
