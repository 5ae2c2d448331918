/*
 * Builds the citation box's labelled controls inside a static box and converts between them and
 * CitationChoices both ways: the constructor shows the given choices, and Choices reads them back.
 * Each wxChoice position stands for one of the settings' numbers, so the order of the two arrays
 * and the mappings in both methods have to agree.
 */
#include "app/CitationChoicesBox.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace quillmere {

namespace {

// In the order of the settings' numbers.
const wxString ReferencePlaces[] = {"after the text", "before the text"};
// Index 0 is italics, 1 brackets and 2 plain; Choices maps them back by these same positions.
const wxString SuppliedWays[] = {"in italics", "in brackets [ ]", "plain"};

}  // namespace

CitationChoicesBox::CitationChoicesBox(wxWindow* dialog, const CitationChoices& choices) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, dialog, "Copy with reference (Ctrl+Shift+C)");
    wxWindow* parent = box->GetStaticBox();
    // Two columns, so each row is a label and its control; the two check boxes share the last row.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    const int centred = wxALL | wxALIGN_CENTER_VERTICAL;
    grid->Add(new wxStaticText(parent, wxID_ANY, "Reference:"), 0, centred, 4);
    reference = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, ReferencePlaces);
    grid->Add(reference, 0, centred, 4);
    grid->Add(new wxStaticText(parent, wxID_ANY, "Supplied words:"), 0, centred, 4);
    supplied = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, SuppliedWays);
    grid->Add(supplied, 0, centred, 4);
    versionName = new wxCheckBox(parent, wxID_ANY, "Version name (KJV)");
    verseNumbers = new wxCheckBox(parent, wxID_ANY, "Verse numbers");
    grid->Add(versionName, 0, centred, 4);
    grid->Add(verseNumbers, 0, centred, 4);
    box->Add(grid, 0, wxEXPAND);
    sizer_ = box;

    // Any reference number other than 1 shows as after the text (index 0).
    reference->SetSelection(static_cast<int>(choices.reference) == 1 ? 1 : 0);
    const int way = static_cast<int>(choices.supplied);
    // A supplied number outside 0 to 2 shows as italics, so a stored 5 selects index 0.
    supplied->SetSelection(way >= 0 && way <= 2 ? way : 0);
    versionName->SetValue(choices.versionName);
    verseNumbers->SetValue(choices.verseNumbers);
}

CitationChoices CitationChoicesBox::Choices() const {
    CitationChoices c;
    // Any selection but 1, including none (-1), reads back as After.
    c.reference = reference->GetSelection() == 1 ? CitationReference::Before : CitationReference::After;
    const int way = supplied->GetSelection();
    c.supplied = way == 1 ? CitationSupplied::Brackets : way == 2 ? CitationSupplied::Plain : CitationSupplied::Italics;
    c.versionName = versionName->GetValue();
    c.verseNumbers = verseNumbers->GetValue();
    return c;
}

}  // namespace quillmere
