#include "app/MainWindow.h"

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "app/AccessibleName.h"
#include "app/Images.h"
#include "app/SettingsDialog.h"
#include "render/PageWordMarking.h"
#include "session/FieldRules.h"
#include "session/WindowRules.h"
#include "settings/ParallelBible.h"
#include "settings/SettingsFile.h"

namespace quillmere {

wxBEGIN_EVENT_TABLE(QuillmereForm, wxFrame)
    EVT_CLOSE(QuillmereForm::OnClose)
wxEND_EVENT_TABLE()

namespace {

const wxColour Orange(255, 153, 0);
constexpr int AutoPastePeriod = 2000;
constexpr int TypingDelay = 1000;
// The timers deliver their ticks to the window, told apart by these ids.
constexpr int AutoPasteTimerId = wxID_HIGHEST + 1;
constexpr int TypingTimerId = wxID_HIGHEST + 2;

}  // namespace

QuillmereForm::QuillmereForm(Settings& settings, const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(settings.preferences.window.x, settings.preferences.window.y),
              wxSize(settings.preferences.window.width, settings.preferences.window.height), wxDEFAULT_FRAME_STYLE,
              "frame"),
      settings_(settings),
      AutoPasteTimer(this, AutoPasteTimerId),
      TypingTimer(this, TypingTimerId) {
    SetIcons(ProgramIcons());
    if (!settings_.preferences.HasBackgroundImage()) SetBackgroundColour(Orange);

    auto* column = new wxBoxSizer(wxVERTICAL);
    TopBarSizer = new wxBoxSizer(wxHORIZONTAL);
    column->Add(TopBarSizer, 0, wxALL, 5);
    BuildTopBar();

    pageViewOwner_ = std::make_unique<WebPageView>(this, settings_.preferences, *this);
    PageView = pageViewOwner_.get();
    column->Add(PageView->Window(), 1, wxEXPAND);
    BuildFindBar();
    column->Add(findBar_, 0, wxEXPAND);
    findBar_->Hide();

    page_ = std::make_unique<Page>(settings_.preferences, settings_.parallelBible, *PageView);
    context_ = std::make_unique<QueryContext>(*page_, *this);
    page_->PageHtml.clear();

    Bind(wxEVT_TIMER, &QuillmereForm::OnAutoPasteTimer, this, AutoPasteTimerId);
    if (settings_.preferences.autoPaste) AutoPasteTimer.Start(AutoPastePeriod);
    TakeClipboardSnapshot();
    Bind(wxEVT_TIMER, &QuillmereForm::OnTypingTimer, this, TypingTimerId);

    SetSizer(column);
    Layout();

    Bind(wxEVT_SIZE, &QuillmereForm::OnWindowSize, this);
    Bind(wxEVT_ACTIVATE, &QuillmereForm::OnActivate, this);
    Bind(wxEVT_PAINT, &QuillmereForm::OnPaint, this);
    SetupShortcuts();
    SearchField->SetFocus();
}

QuillmereForm::~QuillmereForm() {
    AutoPasteTimer.Stop();
    TypingTimer.Stop();
}

wxBitmapButton* QuillmereForm::MakeButton(const char* icon, const wxString& tip,
                                          void (QuillmereForm::*handler)(wxCommandEvent&)) {
    auto* button = new wxBitmapButton(this, wxID_ANY, IconBundle(icon, settings_.platform.windowTextColour),
                                      wxDefaultPosition, wxSize(35, 35), wxBU_AUTODRAW | wxBORDER_NONE,
                                      wxDefaultValidator, "button");
    button->Bind(wxEVT_BUTTON, handler, this);
    button->SetToolTip(tip);
    button->SetLabel(tip);  // the accessible name where the toolkit takes it from the label
    SetAccessibleName(button, tip);
    TopBarSizer->Add(button, 0, wxALL, 5);
    return button;
}

void QuillmereForm::BuildTopBar() {
    Banner = new wxStaticBitmap(this, wxID_ANY, BannerBundle(UseWideBanner(settings_.preferences.window.width)),
                                wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    TopBarSizer->Add(Banner, 0, wxALL, 5);
    BackButton = MakeButton("icon-back", "Back", &QuillmereForm::OnBack);
    ForwardButton = MakeButton("icon-forward", "Forward", &QuillmereForm::OnForward);

    SearchField = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition,
                                 wxSize(settings_.preferences.window.width / 3, 35), 0, nullptr,
                                 wxCB_DROPDOWN | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB, wxDefaultValidator, "comboBox");
    TopBarSizer->Add(SearchField, 0, wxALL, 5);
    SearchField->Bind(wxEVT_TEXT_ENTER, &QuillmereForm::OnSearch, this);
    SearchField->Bind(wxEVT_LEFT_DCLICK, &QuillmereForm::OnSearchFieldDoubleClick, this);
    SearchField->Bind(wxEVT_COMBOBOX, &QuillmereForm::OnHistorySelected, this);
    SearchField->Bind(wxEVT_TEXT, &QuillmereForm::OnSearchTextChanged, this);
    SearchField->Bind(wxEVT_KEY_DOWN, &QuillmereForm::OnSearchFieldChar, this);
    SearchField->Bind(wxEVT_MOUSEWHEEL, &QuillmereForm::OnSearchFieldWheel, this);
    const wxString fieldTip = "Type verses or keywords to search and hit [Enter]";
    SearchField->SetToolTip(fieldTip);
    SetAccessibleName(SearchField, fieldTip);
    SearchField->SetFont(wxFont(13, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

    SearchButton = MakeButton("icon-search", "Search", &QuillmereForm::OnSearch);
    SettingsButton = MakeButton("icon-settings", "Settings", &QuillmereForm::OnSettings);
    HelpButton = MakeButton("icon-help", "Help", &QuillmereForm::OnHelp);
    if (!settings_.preferences.HasBackgroundImage()) ApplyOrangeBackground();
}

std::array<wxWindow*, 5> QuillmereForm::TopBarButtons() const {
    return {BackButton, ForwardButton, SearchButton, SettingsButton, HelpButton};
}

void QuillmereForm::ApplyOrangeBackground() {
    SetBackgroundColour(Orange);
    for (wxWindow* w : TopBarButtons()) {
        w->SetBackgroundColour(Orange);
    }
}

void QuillmereForm::ApplyPageFonts() { PageView->ApplyStyle(); }

void QuillmereForm::RunQuery(const std::string& query) {
    DispatchQuery(query, *context_);
}

void QuillmereForm::SetTitleFromField() { SetTitle(WindowTitle(SearchField->GetValue().utf8_string()).c_str()); }

void QuillmereForm::FocusField() {
    SearchField->SetFocus();
    SearchField->SelectAll();
}

void QuillmereForm::OnActivate(wxActivateEvent&) { FocusField(); }

void QuillmereForm::OnSearchFieldDoubleClick(wxMouseEvent&) { SearchField->SelectAll(); }

void QuillmereForm::OnSearchTextChanged(wxCommandEvent&) { TypingTimer.Start(TypingDelay); }

void QuillmereForm::OnTypingTimer(wxTimerEvent&) {
    TypingTimer.Stop();
    PageView->KeepScrollOnNextPage();
    if (!MarkWordAndShowAgain(*page_, SearchField->GetValue().utf8_string())) PageView->CancelScrollRequest();
}

void QuillmereForm::OnHelp(wxCommandEvent&) {
    SearchField->ChangeValue("about:help");
    wxCommandEvent made;
    OnSearch(made);
}

void QuillmereForm::OnSettings(wxCommandEvent&) {
    if (SettingsDialog) return;  // the dialog is open already
    SettingsForm dialog(this, "Settings", settings_);
    SettingsDialog = &dialog;
    dialog.ShowModal();
    SettingsDialog = nullptr;

    ApplyPageFonts();
    if (!settings_.preferences.HasBackgroundImage()) ApplyOrangeBackground();
    Refresh(true);
    Update();
    if (settings_.preferences.autoPaste) {
        AutoPasteTimer.Start(AutoPastePeriod);
    } else {
        AutoPasteTimer.Stop();
    }
    // The field's own query runs again with the new settings; a field that
    // holds "about:settings" itself would open the dialog again at once.
    const std::string q = FieldQuery(false);
    if (RunsAgainAfterSettings(q, settings_.parallelBible)) {
        PageView->KeepScrollOnNextPage();
        RunQuery(q);
    }
    SearchField->SetFocus();
}

void QuillmereForm::OnClose(wxCloseEvent&) {
    AutoPasteTimer.Stop();
    TypingTimer.Stop();
    if (!IsFullScreen() && !IsIconized()) {
        const wxRect r = GetRect();
        settings_.preferences.window = {r.x, r.y, r.width, r.height};
    }
    SaveSettings(settings_, settings_.platform);
    if (settings_.parallelBible.IsLoaded()) DropParallelBible(settings_);
    Destroy();
}

bool QuillmereForm::ConfirmLongSearch(std::string_view message, std::string_view caption) {
    if (confirmAnswer_ != 0) return confirmAnswer_ != wxID_NO;
    wxMessageDialog ask(this, wxString::FromUTF8(message.data(), message.size()),
                        wxString::FromUTF8(caption.data(), caption.size()), wxYES | wxNO | wxNO_DEFAULT | wxICON_QUESTION);
    return ask.ShowModal() != wxID_NO;
}

void QuillmereForm::OpenSettings() {
    wxCommandEvent made;
    OnSettings(made);
}

void QuillmereForm::YieldToEvents() { wxYield(); }

void QuillmereForm::PageShown() {
    if (pageShownHook) pageShownHook();
}

}  // namespace quillmere
