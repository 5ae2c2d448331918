// Reading plans and the journal of study notes in the window: today's
// reading checked off by its key or the plan pages' links, the study note
// editor (JournalDialog) for a new note or one kept, with its preview in
// the page. The changes go to the database of PersonalDataPart; every
// change shows the page again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class wxFrame;

namespace quillmere {

class JournalDialog;
class PersonalDataPart;

class StudyPart {
public:
    // run: runs a query without a history entry, keeping the scroll
    // position; currentQuery: the query of the page shown.
    StudyPart(wxFrame& window, PersonalDataPart& personal, std::function<std::string()> currentQuery,
              std::function<void(const std::string&)> run);

    // The key: today's reading of the running plan checked off.
    void CheckTodayOff();
    // The key: the editor on a new study note.
    void NewStudyNote();
    // For the dispatcher: the editor on the note (0: a new one), opened
    // once the query that asked for it has ended.
    bool OpenStudyNoteEditor(std::int64_t id);
    // A link of the plan or journal pages that changes the data ("plan:done:",
    // "study:delete:", ...): run once the database may be written; true
    // when the target was one.
    bool FollowLink(const std::string& target);

    // The editor open now, or nullptr (tests).
    JournalDialog* OpenEditor() const { return editor_; }

private:
    void Edit(std::int64_t id);

    wxFrame& window_;
    PersonalDataPart& personal_;
    std::function<std::string()> currentQuery_;
    std::function<void(const std::string&)> run_;
    JournalDialog* editor_ = nullptr;
};

}  // namespace quillmere
