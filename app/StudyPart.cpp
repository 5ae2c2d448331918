/*
 * Handles the window's reading-plan and study-note actions, each ending by running a page through
 * run_. CheckTodayOff marks the day read in the session and reruns a plan page. The note editor is
 * never opened directly: OpenStudyNoteEditor defers Edit, which runs the modal JournalDialog,
 * shows previews in the page while it is open, then saves or deletes through the session.
 * FollowLink runs plan and journal links that change data only when the store can be written, and
 * runs editor links at once.
 */
#include "app/StudyPart.h"

#include <wx/frame.h>

#include "app/JournalDialog.h"
#include "app/PersonalDataPart.h"
#include "render/JournalPages.h"
#include "render/PlanPages.h"

namespace quillmere {

StudyPart::StudyPart(wxFrame& window, PersonalDataPart& personal, std::function<std::string()> currentQuery,
                     std::function<void(const std::string&)> run)
    : window_(window), personal_(personal), currentQuery_(std::move(currentQuery)), run_(std::move(run)) {}

void StudyPart::CheckTodayOff() {
    if (!personal_.EnsureWritable()) return;
    std::string error;
    // On failure the error text is reported and the page is left as it is.
    if (!personal_.Session().MarkDayRead(std::nullopt, error)) {
        personal_.ReportError(error);
        return;
    }
    // A plan page, the plans page or the welcome page is run again so it shows the mark. Any other
    // query, for example "about:journal", is replaced by "plan:".
    const std::string shown = currentQuery_();
    // The reading's own pages show the mark; any other page stays.
    run_(shown.starts_with("plan:") || shown == "about:plans" || shown == "about:welcome" ? shown : std::string("plan:"));
}

void StudyPart::NewStudyNote() { OpenStudyNoteEditor(0); }

bool StudyPart::OpenStudyNoteEditor(std::int64_t id) {
    // CallAfter runs Edit once the current event has finished, so the modal dialog never runs
    // inside the query that asked for it; the result is always true.
    window_.CallAfter([this, id] { Edit(id); });
    return true;
}

void StudyPart::Edit(std::int64_t id) {
    // A second request while a dialog is open is dropped.
    if (editor_) return;
    PersonalSession& session = personal_.Session();
    std::optional<StudyNote> note;
    if (id != 0) note = session.StudyNoteById(id);
    // Kept so that a cancel can restore the page that previews replaced.
    const std::string before = currentQuery_();
    JournalDialog dialog(&window_, note ? note->title : std::string(), note ? note->text : std::string(),
                         note.has_value(), [this](const std::string& title, const std::string& text) {
                             // Each preview is stored in the session and shown by running the
                             // preview query, which replaces the page shown.
                             StudyNote preview;
                             preview.title = title;
                             preview.text = text;
                             personal_.Session().SetPreview(std::move(preview));
                             run_(std::string(StudyNotePreviewQuery));
                         });
    // Points at the stack dialog only while Edit() runs, and is cleared before the dialog is
    // destroyed.
    editor_ = &dialog;
    const JournalDialog::Outcome outcome = dialog.Edit();
    editor_ = nullptr;
    if (outcome == JournalDialog::Outcome::Cancelled || !personal_.EnsureWritable()) {
        // An empty query leaves the preview on screen.
        if (!before.empty()) run_(before);
        return;
    }
    const bool remove = outcome == JournalDialog::Outcome::Deleted;
    // A deletion saves an empty title and text under the note's id; a new note is saved under id
    // 0.
    const auto saved = session.SaveStudyNote(note ? note->id : 0, remove ? std::string() : dialog.Title(),
                                             remove ? std::string() : dialog.Text());
    if (!saved) {
        personal_.ReportError(session.Store().Error());
        return;
    }
    // A saved id of 42, for example, runs StudyNotePrefix + "42".
    run_(remove || *saved == 0 ? std::string("about:journal") : std::string(StudyNotePrefix) + std::to_string(*saved));
}

bool StudyPart::FollowLink(const std::string& target) {
    const bool change = target.starts_with(PlanDonePrefix) || target.starts_with(PlanUndonePrefix) ||
                        target.starts_with(PlanStartPrefix) || target.starts_with(PlanSwitchPrefix) ||
                        target.starts_with(StudyNoteDeletePrefix);
    const bool editor = target == NewStudyNoteQuery || target.starts_with(StudyNoteEditPrefix);
    // Runs without the writability check; Edit checks it once the dialog closes.
    if (editor) {
        run_(target);  // the editor: no page
        return true;
    }
    if (!change) return false;
    // A change the store cannot take is still reported as handled, so the caller does not treat it
    // as an ordinary link.
    if (personal_.EnsureWritable()) run_(target);
    return true;
}

}  // namespace quillmere
