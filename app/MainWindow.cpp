/*
 * Builds the main frame and its helper parts, lays them out, routes focus and shuts them down in a
 * fixed order. The constructor creates the page view first, then the page and query context that
 * refer to it, then the personal, study and sync parts that run queries back through RunQuery.
 * Queries go through DispatchQuery with the shared QueryContext. QueryHost methods such as AskText
 * and the note editors are forwarded to the parts. Closing saves the window geometry and the
 * settings and closes the personal session before Destroy. The destructor then releases the parts
 * in an order that lets each go before what it refers to.
 */
#include "app/MainWindow.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "app/AutoPasteWatcher.h"
#include "app/DesktopTheme.h"
#include "app/FindBar.h"
#include "app/Images.h"
#include "app/PageKeyboardMenu.h"
#include "app/PersonalDataPart.h"
#include "app/StudyPart.h"
#include "app/SyncPart.h"
#include "app/ReadAloudPart.h"
#include "app/SettingsDialog.h"
#include "app/TopBar.h"
#include "render/PageWordMarking.h"
#include "session/FieldRules.h"
#include "session/PageAnnouncement.h"
#include "session/WindowRules.h"
#include "settings/ParallelBible.h"
#include "settings/SettingsFile.h"

namespace quillmere {

namespace {

// This is the only id the timer binding below listens to, so only typingTimer_ triggers
// ShowMarkedWord.
constexpr int TypingTimerId = wxID_HIGHEST + 2;

}  // namespace

MainWindow::MainWindow(Settings& settings, const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(settings.preferences.window.x, settings.preferences.window.y),
              wxSize(settings.preferences.window.width, settings.preferences.window.height), wxDEFAULT_FRAME_STYLE,
              "frame"),
      settings_(settings),
      typingTimer_(this, TypingTimerId) {
    SetIcons(ProgramIcons());
    // The orange background is used only when there is no background image; ShowPageAgain applies
    // the same rule after a settings change.
    if (!settings_.preferences.HasBackgroundImage()) SetBackgroundColour(TopBar::Orange());

    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxALL, 5);
    topBar_ = std::make_unique<TopBar>(*this, row, settings_,
                                       TopBar::Actions{[this] { GoBack(); }, [this] { GoForward(); },
                                                       [this] { Search(); }, [this] { OpenSettings(); },
                                                       [this] { ShowHelp(); }, [this] { personal_->Bookmark(); }});
    BindFieldEvents();

    // The page view is created before the page, the context and the parts, because each of them
    // takes it, or an object built on it, by reference.
    pageView_ = MakePageView(this, settings_.preferences, *this);
    column->Add(pageView_->Window(), 1, wxEXPAND);
    // Showing or hiding the find bar changes the space left for the page, so the callback lays the
    // window out again.
    findBar_ = new FindBar(this, *pageView_, [this] {
        GetSizer()->Layout();
        Relayout();
    });
    column->Add(findBar_, 0, wxEXPAND);
    findBar_->Hide();

    page_ = std::make_unique<Page>(settings_.preferences, settings_.parallelBible, *pageView_);
    context_ = std::make_unique<QueryContext>(*page_, *this);
    page_->PageHtml.clear();

    // The settings file is located first because the personal database path is derived from it.
    if (settings_.files.settingsFile.empty()) LocateSettingsFile(settings_.files);
    personal_ = std::make_unique<PersonalDataPart>(*this, *pageView_, [this] { return ShownQuery(); },
                                                   [this](const std::string& q) {
                                                       pageView_->KeepScrollOnNextPage();
                                                       RunQuery(q);
                                                   });
    personal_->Open(PersonalDatabasePath(settings_.files.settingsFile));
    // The context gets the personal session only after Open has been called on it.
    context_->personal = &personal_->Session();
    study_ = std::make_unique<StudyPart>(*this, *personal_, [this] { return ShownQuery(); },
                                         [this](const std::string& q) {
                                             pageView_->KeepScrollOnNextPage();
                                             RunQuery(q);
                                         });
    sync_ = std::make_unique<SyncPart>(
        personal_->Session(), [this] { return settings_.preferences.syncFolder; },
        [this] {
            pageView_->KeepScrollOnNextPage();
            RunQuery(ShownQuery());
        });
    sync_->FollowSettingsSoon();

    autoPaste_ = std::make_unique<AutoPasteWatcher>(settings_, [this](const wxString& query) { OpenLink(query); });
    readAloud_ = std::make_unique<ReadAloudPart>(*pageView_, *page_, [this](const std::string& message) {
        wxMessageBox(wxString::FromUTF8(message), "Read aloud", wxOK | wxICON_INFORMATION, this);
    });
    pageMenu_ = std::make_unique<PageKeyboardMenu>(this, [this](ShortcutAction action) { Perform(action); });
    desktopTheme_ = std::make_unique<DesktopTheme>(this, settings_, [this] { ShowPageAgain(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ShowMarkedWord(); }, TypingTimerId);

    SetSizer(column);
    Layout();

    // Every resize repeats the manual layout of the page, the find bar and the top bar.
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { Relayout(); });
    // Back in the window, the focus goes to the field, or to the page when
    // it was there (a screen reader's place is kept).
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (!event.GetActive()) {
            // The toolkit knows of no focus while the engine's widget has it.
            wxWindow* focus = wxWindow::FindFocus();
            // Losing activation to one of our own dialogs leaves pageHadFocus_ unchanged, so
            // closing the dialog brings the focus back to where it was before.
            if (focus && wxGetTopLevelParent(focus) != this) return;  // a dialog of ours has it
            // A null focus counts as the page, because the engine's widget can hold the focus
            // without the toolkit reporting it.
            pageHadFocus_ = !focus || focus == pageView_->Window() || pageView_->Window()->IsDescendant(focus);
            return;
        }
        // A pending heading focus also sends the focus to the page, where PageShown will then move
        // it to the heading.
        if (pageHadFocus_ || headingFocusPending_) {
            pageView_->Focus();
        } else {
            FocusField();
        }
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) { topBar_->Paint(event); });
    Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
    SetupShortcuts();
    Field()->SetFocus();
}

MainWindow::~MainWindow() {
    // The clipboard watcher and the typing timer stop first, so no tick can reach a part while it
    // is being destroyed.
    autoPaste_->Stop();
    typingTimer_.Stop();
    // The page and the dispatcher's context refer to the view; the view takes
    // its web views with it, whose handlers refer to the view.
    desktopTheme_.reset();
    readAloud_.reset();
    context_.reset();
    study_.reset();
    sync_.reset();
    personal_.reset();
    page_.reset();
    // The page view is released last, after everything above that refers to it.
    pageView_.reset();
}

wxComboBox* MainWindow::Field() const { return topBar_->Field(); }
wxStaticBitmap* MainWindow::BannerControl() const { return topBar_->Banner(); }
wxBitmapButton* MainWindow::HelpControl() const { return topBar_->HelpButton(); }
wxPanel* MainWindow::FindBarPanel() const { return findBar_; }
wxTextCtrl* MainWindow::FindText() const { return findBar_->Text(); }
wxString MainWindow::FindCountText() const { return findBar_->CountText(); }
// When no clipboard text has been seen yet, this returns an empty string.
wxString MainWindow::LastClipboard() const { return autoPaste_->LastText().value_or(wxString()); }
bool MainWindow::PageMenuOpen() const { return pageMenu_->IsOpen(); }

void MainWindow::RunQuery(const std::string& query) { DispatchQuery(query, *context_); }

// The title follows the field's text, not the query of the history entry shown.
void MainWindow::SetTitleFromField() { SetTitle(WindowTitle(Field()->GetValue().utf8_string()).c_str()); }

void MainWindow::FocusField() {
    Field()->SetFocus();
    Field()->SelectAll();
}

void MainWindow::ShowMarkedWord() {
    // The timer is stopped on firing, so each pause in typing marks the word only once.
    typingTimer_.Stop();
    pageView_->KeepScrollOnNextPage();
    // When marking does not show the page again, the keep-scroll request is withdrawn so it cannot
    // apply to a later, unrelated page.
    if (!MarkWordAndShowAgain(*page_, Field()->GetValue().utf8_string())) pageView_->CancelScrollRequest();
}

void MainWindow::ShowHelp() {
    // ChangeValue raises no text event, so the field's typing handlers stay quiet; Search then
    // runs the query and records it in the history.
    Field()->ChangeValue("about:help");
    Search();
}

void MainWindow::OpenSettings() {
    // Guards against re-entry; settingsDialog_ points at the stack dialog only while ShowModal
    // runs.
    if (settingsDialog_) return;  // the dialog is open already
    SettingsDialog dialog(this, "Settings", settings_);
    settingsDialog_ = &dialog;
    dialog.ShowModal();
    settingsDialog_ = nullptr;
    const bool libraryAsked = dialog.libraryAsked;
    // Sync and the page follow the settings however the dialog was closed.
    sync_->FollowSettings();
    ShowPageAgain();
    if (libraryAsked) {
        // The library button closed the dialog: the library page follows.
        Field()->ChangeValue("about:library");
        Search();
        return;
    }
    Field()->SetFocus();
}

void MainWindow::ShowPageAgain() {
    pageView_->ApplyStyle();
    if (!settings_.preferences.HasBackgroundImage()) topBar_->ApplyOrangeBackground();
    Refresh(true);
    Update();
    autoPaste_->FollowSettings();
    // The field's own query runs again with the new settings; a field that
    // holds "about:settings" itself would open the dialog again at once.
    const std::string q = FieldQuery();
    // RunsAgainAfterSettings decides whether to rerun; a field holding about:settings is not
    // rerun, since that would reopen the dialog.
    if (RunsAgainAfterSettings(q, settings_.parallelBible)) {
        pageView_->KeepScrollOnNextPage();
        RunQuery(q);
    }
}

void MainWindow::OnClose(wxCloseEvent&) {
    autoPaste_->Stop();
    typingTimer_.Stop();
    // Geometry is saved only in the normal state, so a full-screen or minimised size never
    // replaces the remembered window.
    if (!IsFullScreen() && !IsIconized()) {
        const wxRect r = GetRect();
        settings_.preferences.window = {r.x, r.y, r.width, r.height};
    }
    // Settings are saved before sync's closing step and before the personal session closes.
    // Destroy is called directly, so the close always proceeds.
    SaveSettings(settings_, settings_.platform);
    sync_->AtClose();
    personal_->Session().Close();
    if (settings_.parallelBible.IsLoaded()) DropParallelBible(settings_);
    Destroy();
}

bool MainWindow::ConfirmLongSearch(std::string_view message, std::string_view caption) {
    // A scripted answer skips the dialog: wxID_NO gives false, and any other non-zero value gives
    // true.
    if (confirmAnswer_ != 0) return confirmAnswer_ != wxID_NO;
    wxMessageDialog ask(this, wxString::FromUTF8(message.data(), message.size()),
                        wxString::FromUTF8(caption.data(), caption.size()), wxYES | wxNO | wxNO_DEFAULT | wxICON_QUESTION);
    return ask.ShowModal() != wxID_NO;
}

// wxYield lets pending window events run while a long dispatch is still in progress.
void MainWindow::YieldToEvents() { wxYield(); }

bool MainWindow::OpenNoteEditor(std::string_view reference) { return personal_->OpenNoteEditor(reference); }

bool MainWindow::OpenStudyNoteEditor(std::int64_t id) { return study_->OpenStudyNoteEditor(id); }

std::optional<std::string> MainWindow::AskText(std::string_view prompt, std::string_view caption,
                                               std::string_view value) {
    return personal_->AskText(prompt, caption, value);
}

void MainWindow::ReportError(std::string_view message) { personal_->ReportError(message); }

void MainWindow::PageShown() {
    readAloud_->PageShown();
    // The heading focus is one-shot. After it is given, newQueryOnTyping_ lets a letter typed in
    // the page start a new query.
    if (headingFocusPending_) {
        headingFocusPending_ = false;
        pageView_->FocusHeading();
        newQueryOnTyping_ = true;
    }
    // Only a non-empty announcement is passed to the view.
    if (const std::string message = PageAnnouncement(page_->LastPageHtml); !message.empty()) {
        pageView_->Announce(message);
    }
    if (pageShownHook) pageShownHook();
}

void MainWindow::FocusHeadingWhenShown() { headingFocusPending_ = true; }

void MainWindow::SwitchFocus() {
    // The toolkit may know of no focus while the engine's widget has it.
    wxWindow* focus = wxWindow::FindFocus();
    // Uses the same rule as the activation handler: no known focus counts as being in the page.
    const bool inPage = !focus || focus == pageView_->Window() || pageView_->Window()->IsDescendant(focus);
    if (inPage) {
        FocusField();
    } else {
        pageView_->Focus();
    }
}

void MainWindow::PageFound(long count) { findBar_->Found(count); }

// The window's size: the page below the top bar, the find bar at the bottom
// when shown, the top bar fitted to the width; the "view:" sizes.
void MainWindow::Relayout() {
    // wxEVT_SIZE can arrive during construction, before the page view or the top bar exists.
    if (!pageView_ || !topBar_) return;
    const wxRect r = GetRect();
    if (!IsFullScreen() && !IsIconized()) {
        settings_.preferences.window = {r.x, r.y, r.width, r.height};
    }
    const wxSize client = GetClientSize();
    const int barHeight = topBar_->Height();
    const int findHeight = findBar_->IsShown() ? findBar_->GetBestSize().y : 0;
    const wxPoint pageAt = pageView_->Window()->GetPosition();
    // The page takes the client height minus the bars, never below zero. With a client height of
    // 800, a bar of 60 and a find bar of 30, the page is 710 tall and the find bar sits at y 770.
    pageView_->Window()->SetSize(pageAt.x, pageAt.y, client.x, std::max(0, client.y - barHeight - findHeight));
    if (findHeight > 0) findBar_->SetSize(0, client.y - findHeight, client.x, findHeight);
    topBar_->Fit();
}

void MainWindow::ApplySize() {
    const ScreenArea& window = settings_.preferences.window;
    SetSize(window.x, window.y, window.width, window.height, wxSIZE_AUTO);
    Relayout();
}

void MainWindow::ToggleFullScreen() { ShowFullScreen(!IsFullScreen(), wxFULLSCREEN_ALL); }

void MainWindow::ApplyWindowSize(std::string_view name) {
    // The origin is reset for every named size, full screen included.
    settings_.preferences.window.x = 0;
    settings_.preferences.window.y = 0;
    if (name == FullScreenName) {
        ToggleFullScreen();
        return;
    }
    // An unknown name keeps the old width and height but still applies the reset origin.
    if (const auto size = VideoSizeByName(name)) {
        settings_.preferences.window.width = size->width;
        settings_.preferences.window.height = size->height;
    }
    ApplySize();
}

}  // namespace quillmere
