/*
 * Builds the modal settings dialog. The constructor lays out a two-column grid of labels and
 * controls, fills the controls from settings_.preferences and binds the buttons. Accept copies
 * every control back into the preferences, saves the settings file and ends with 1; Cancel ends
 * with 0 and copies nothing. The background image and parallel Bible buttons change the settings
 * at once through AskForFile, whose chooseFile hook can stand in for the file dialog.
 * ModuleChoices and CitationChoicesBox handle their own rows, and the library callback sets
 * libraryAsked before accepting.
 */
#include "app/SettingsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/filepicker.h>
#include <wx/filedlg.h>
#include <wx/fontenum.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/AccessibleName.h"
#include "app/CitationChoicesBox.h"
#include "app/Images.h"
#include "app/ModuleChoices.h"
#include "app/ToolkitColour.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"

namespace quillmere {

namespace {

// The index of each entry is cast straight to VerseStyle, so the order must match that enum's
// values 0 to 2.
const wxString VerseStyles[] = {
    "John 3:16 For God...",
    "...life.\" (John 3:16)",
    "\"3:16...saved.\" (John 3:16-17)",
};

}  // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, const wxString& title, Settings& settings)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION), settings_(settings) {
    SetIcons(ProgramIcons());
    // Three rows: the grid, the citation choices and the button row.
    auto* outer = new wxFlexGridSizer(3, 1, 0, 0);
    // Zero rows and two columns, so cells fill row by row. Each label must be added just before
    // its control, and the eight check boxes fill four rows in pairs.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;

    grid->Add(new wxStaticText(this, wxID_ANY, "Verse style:"), 0, centred, 5);
    verseStyle = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, VerseStyles);
    grid->Add(verseStyle, 0, centred, 5);

    grid->Add(new wxStaticText(this, wxID_ANY, "Font name:"), 0, wxALL, 5);
    wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM);
    faces.Sort();
    // "Default" is inserted after sorting so it stays at index 0, which stands for an empty font
    // name.
    faces.Insert("Default", 0);
    fontName = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, faces);
    grid->Add(fontName, 0, wxALL, 5);

    grid->Add(new wxStaticText(this, wxID_ANY, "Font size:"), 0, centred, 5);
    // Sizes run from 1 to 34.
    fontSize = new wxSpinCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 34);
    grid->Add(fontSize, 0, centred, 5);

    brackets = new wxCheckBox(this, wxID_ANY, "Show brackets [ ]");
    highlighting = new wxCheckBox(this, wxID_ANY, "Highlight keywords in verses");
    extensiveSearch = new wxCheckBox(this, wxID_ANY, "Enable extensive search (slower)");
    autoPaste = new wxCheckBox(this, wxID_ANY, "AutoPaste verses");
    showNumbers = new wxCheckBox(this, wxID_ANY, "Show numbers (Strong's)");
    wordsOfJesusInRed = new wxCheckBox(this, wxID_ANY, "Words of Jesus in red");
    readHeadings = new wxCheckBox(this, wxID_ANY, "Read headings aloud");
    readVerseNumbers = new wxCheckBox(this, wxID_ANY, "Read verse numbers aloud");
    // The controls beside a label are read by the label's words.
    SetAccessibleName(verseStyle, "Verse style");
    SetAccessibleName(fontName, "Font name");
    SetAccessibleName(fontSize, "Font size");
    for (wxCheckBox* box :
         {brackets, highlighting, extensiveSearch, autoPaste, showNumbers, wordsOfJesusInRed, readHeadings, readVerseNumbers})
        grid->Add(box, 0, centred, 5);

    backgroundButton = new wxButton(this, wxID_ANY, "Choose background image...");
    parallelButton = new wxButton(this, wxID_ANY, "Choose parallel Bible...");
    grid->Add(backgroundButton, 0, wxALL, 5);
    grid->Add(parallelButton, 0, wxALL, 5);
    // ModuleChoices adds its own rows to the grid. Its library callback marks the request and
    // accepts the dialog, so the current choices are saved first.
    modules = std::make_unique<ModuleChoices>(
        this, grid, settings_, [this] { ChooseParallelBible(); },
        [this] {
            libraryAsked = true;
            Accept();
        });

    syncOn = new wxCheckBox(this, wxID_ANY, "Sync folder");
    syncOn->SetToolTip("Bookmarks, highlights and notes reach your other machines through a folder that a program you "
                       "already use keeps the same on them");
    syncFolder = new wxDirPickerCtrl(this, wxID_ANY, wxString(), "Sync folder");
    SetAccessibleName(syncFolder, "Sync folder");
    grid->Add(syncOn, 0, centred, 5);
    grid->Add(syncFolder, 0, wxEXPAND | wxALL, 5);

    // The spacer fills the second cell of the panel's row so the rows that follow stay paired.
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_RAISED);
    grid->Add(panel, 1, wxEXPAND | wxALL, 5);
    grid->AddSpacer(0);
    auto* panelRow = new wxBoxSizer(wxHORIZONTAL);
    auto* fontColumn = new wxBoxSizer(wxVERTICAL);
    auto* backColumn = new wxBoxSizer(wxVERTICAL);
    panelRow->Add(fontColumn, 1, wxEXPAND);
    panelRow->Add(backColumn, 1, wxEXPAND);
    fontColumn->Add(new wxStaticText(panel, wxID_ANY, "Font color:"), 0, wxALL, 5);
    fontColour = new wxColourPickerCtrl(panel, wxID_ANY, *wxBLACK);
    fontColumn->Add(fontColour, 0, wxALL, 5);
    backColumn->Add(new wxStaticText(panel, wxID_ANY, "Background:"), 0, wxALL, 5);
    backgroundColour = new wxColourPickerCtrl(panel, wxID_ANY, *wxBLACK);
    SetAccessibleName(fontColour, "Font color");
    SetAccessibleName(backgroundColour, "Background");
    backColumn->Add(backgroundColour, 0, wxALL, 5);
    panel->SetSizerAndFit(panelRow);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    okButton = new wxButton(this, wxID_OK, "OK");
    cancelButton = new wxButton(this, wxID_CANCEL, "Cancel");
    buttons->AddStretchSpacer();  // OK and Cancel at the right
    buttons->Add(okButton, 0, wxALL, 5);
    buttons->Add(cancelButton, 0, wxALL, 5);

    citation = std::make_unique<CitationChoicesBox>(this, settings_.preferences.citation);
    outer->Add(grid, 1, wxEXPAND | wxALL, 5);
    outer->Add(citation->Sizer(), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    outer->Add(buttons, 1, wxEXPAND | wxALL, 5);
    SetSizer(outer);

    const Preferences& p = settings_.preferences;
    const int style = static_cast<int>(p.verseStyle);
    // A stored style outside 0 to 2 leaves no selection, and Accept then keeps the stored value.
    verseStyle->SetSelection(style >= 0 && style <= 2 ? style : wxNOT_FOUND);
    if (p.fontName.empty()) {
        fontName->SetSelection(0);
    } else {
        // The search is case-sensitive. A font not installed here gives wxNOT_FOUND and no
        // selection, which Accept saves as an empty name, that is Default.
        fontName->SetSelection(fontName->FindString(wxString::FromUTF8(p.fontName), true));
    }
    // -1 marks an unset size and is shown as 13.
    fontSize->SetValue(p.fontSize == -1 ? 13 : p.fontSize);
    brackets->SetValue(p.brackets);
    highlighting->SetValue(p.highlighting);
    extensiveSearch->SetValue(p.extensiveSearch);
    autoPaste->SetValue(p.autoPaste);
    showNumbers->SetValue(p.showNumbers);
    wordsOfJesusInRed->SetValue(p.wordsOfJesusInRed);
    syncOn->SetValue(!p.syncFolder.empty());
    syncFolder->SetPath(wxString::FromUTF8(p.syncFolder));
    // The folder picker is usable only while the box is ticked, and the handler below keeps the
    // two in step.
    syncFolder->Enable(!p.syncFolder.empty());
    syncOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { syncFolder->Enable(syncOn->GetValue()); });
    readHeadings->SetValue(p.readHeadings);
    readVerseNumbers->SetValue(p.readVerseNumbers);
    fontColour->SetColour(ToWx(p.textColour));
    backgroundColour->SetColour(ToWx(p.backgroundColour));

    okButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(); });
    cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(0); });
    backgroundButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBackgroundImage(); });
    parallelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseParallelBible(); });

    Fit();
    Centre(wxBOTH);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::Accept() {
    // The module choices are taken first, then every other control overwrites its preference.
    modules->Accept();
    Preferences& p = settings_.preferences;
    p.citation = citation->Choices();
    p.brackets = brackets->GetValue();
    const int style = verseStyle->GetSelection();
    if (style != wxNOT_FOUND) p.verseStyle = static_cast<VerseStyle>(style);
    p.fontName = fontName->GetSelection() == wxNOT_FOUND ? std::string() : fontName->GetStringSelection().utf8_string();
    p.fontSize = fontSize->GetValue();
    p.highlighting = highlighting->GetValue();
    p.extensiveSearch = extensiveSearch->GetValue();
    p.autoPaste = autoPaste->GetValue();
    p.showNumbers = showNumbers->GetValue();
    p.wordsOfJesusInRed = wordsOfJesusInRed->GetValue();
    // An unticked box clears the folder even if the picker still holds a path.
    p.syncFolder = syncOn->GetValue() ? syncFolder->GetPath().utf8_string() : std::string();
    p.readHeadings = readHeadings->GetValue();
    p.readVerseNumbers = readVerseNumbers->GetValue();
    p.backgroundColour = FromWx(backgroundColour->GetColour());
    // The text colour goes through ChooseTextColour with the platform's defaults rather than being
    // stored directly.
    ChooseTextColour(p, FromWx(fontColour->GetColour()), settings_.platform);
    SaveSettings(settings_, settings_.platform);
    EndModal(1);
}

// A set chooseFile replaces the file dialog. Cancel gives an empty string.
wxString SettingsDialog::AskForFile(const wxString& message, const wxString& wildcard) {
    if (chooseFile) return chooseFile(message, wildcard);
    wxFileDialog dialog(this, message, wxString(), wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_CANCEL) return {};
    return dialog.GetPath();
}

void SettingsDialog::ChooseBackgroundImage() {
    const std::string path =
        AskForFile("Choose background image...", "JPEG files (*.JP*G)|*.jp*g;*.JP*G").utf8_string();
    // An empty or missing path, cancelling included, removes the background image. The change
    // happens at once, before OK or Cancel.
    if (path.empty() || !FileExists(path)) {
        ChooseNoBackgroundImage(settings_.preferences);
        return;
    }
    UseBackgroundImage(settings_.preferences, path);
}

void SettingsDialog::ChooseParallelBible() {
    const std::string path =
        AskForFile("Choose parallel Bible...", "Quillmere Bible files (*.qmpar)|*.qmpar").utf8_string();
    // As with the background, cancelling or a missing file drops the parallel Bible.
    if (path.empty() || !FileExists(path)) {
        DropParallelBible(settings_);
    } else {
        quillmere::ChooseParallelBible(settings_, path);
    }
    // Checked because ModuleChoices can call this before the modules member is set; when it
    // exists, its display of the parallel Bible is refreshed.
    if (modules) modules->ShowParallelBible();
}

}  // namespace quillmere
