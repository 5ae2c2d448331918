// A reader's own data in a running program: the database, the marks its
// highlights and notes put on verses (kept up to date when another copy of
// the program changes the file), the changes the window and the command
// line make, and the queries that show it: "about:bookmarks",
// "about:notes", "notes:" with words, "note:REF", and the bookmark and note
// actions of their pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personal/PersonalStore.h"
#include "render/Page.h"
#include "render/PlanPages.h"
#include "render/PersonalPages.h"
#include "render/VerseMarks.h"

namespace quillmere {

struct QueryContext;
struct QueryPrefix;

class PersonalSession {
public:
    // Opens the database (see PersonalStore::Open); false with the store's
    // Fault() and Error() when it cannot be used.
    bool Open(const std::string& path, PersonalStore::Mode mode);
    void Close() { store_.Close(); }

    PersonalStore& Store() { return store_; }
    const VerseMarks& Marks() const { return marks_; }

    // Before every page: what another copy changed is read again, and the
    // page shows the marks (none while there are none).
    void PreparePage(Page& page);
    // The reader's queries; true when q was one of them (its page shown or
    // its action done).
    bool RunQuery(const std::string& q, QueryContext& c);

    // Changes; each false with Store().Error() on a failure.
    bool AddBookmark(const Passage& passage, const std::string& label, const std::string& folder = {});
    bool SetHighlight(const Passage& passage, const std::string& colour);
    // A new note (id 0) or the note id with the text; an empty text deletes
    // the note.
    bool SaveNote(std::int64_t id, const Passage& passage, const std::string& text);
    bool DeleteNote(std::int64_t id);
    bool Import(const PersonalData& data);
    // Reads the marks again (after a sync made on this connection).
    void Refresh() { ReloadMarks(); }
    // Synchronises once through options.folder; the marks follow.
    SyncReport Synchronise(const SyncOptions& options);

    // The notes whose passage holds the verse, and those on the passage.
    std::vector<Note> NotesOn(const Passage& passage);
    // The notes holding every word (any case), in verse order.
    std::vector<Note> FindNotes(std::string_view words);

    // ---- reading plans (StudySession.cpp) ----
    // The date the plans go by: today on the local clock, or the one set
    // (tests, a date given on the command line).
    Date Today() const { return today_ ? *today_ : LocalToday(); }
    void SetToday(std::optional<Date> date) { today_ = date; }
    // Starts a built-in plan by its name, or the plan file at a path, on
    // the date (today when none), and makes it the running plan. A plan
    // started before keeps its readings, and without a date its start too
    // (a switch back to it). false with a message in error.
    bool StartPlan(const std::string& nameOrFile, std::optional<Date> on, std::string& error);
    // The running plan's reading of the date (today when none) checked off;
    // false with a message in error.
    bool MarkDayRead(std::optional<Date> date, std::string& error);
    // Today's reading of the running plan on the welcome page (nothing
    // while no plan runs).
    void AppendTodaysReading(Page& page);

    // ---- the journal of study notes (StudySession.cpp) ----
    // A new study note (id 0), or the note id with the title and text; an
    // empty title and text delete it. The id saved, or nothing on a failure.
    std::optional<std::int64_t> SaveStudyNote(std::int64_t id, const std::string& title, const std::string& text);
    std::optional<StudyNote> StudyNoteById(std::int64_t id) { return store_.StudyNoteById(id); }
    // The study notes holding every word (any case) in the title or text.
    std::vector<StudyNote> FindStudyNotes(std::string_view words);
    // The study notes citing a verse of the passage.
    std::vector<StudyNote> StudyNotesCiting(const Passage& passage);
    // The note "study:preview" shows: the editor's text before it is saved.
    void SetPreview(StudyNote note) { preview_ = std::move(note); }

private:
    // The plans started, each with its plan and what it means today.
    struct StartedPlans {
        std::vector<PlanRecord> records;
        std::vector<ReadingPlan> plans;  // the plans of the records (as far as they read)
        std::vector<PlanView> views;
        const PlanView* Running() const;
    };
    StartedPlans LoadPlans();
    bool RunStudyQuery(const std::string& q, const std::string& lower, const QueryPrefix& known, QueryContext& c);
    bool ResolveStudyConflict(const std::string& lower, QueryContext& c);
    bool RunPlanAction(const std::string& lower, const QueryPrefix& known, QueryContext& c);

    void ReloadMarks();
    // A link of the bookmarks page (rename, move or delete one); lower is
    // the query in lower case.
    bool RunBookmarkAction(const std::string& lower, const QueryPrefix& known, QueryContext& c);
    // The sync line and conflicts of the pages; null when never synchronised.
    const PersonalPageSync* PageSync();

    PersonalStore store_;
    VerseMarks marks_;
    std::optional<Date> today_;
    StudyNote preview_;
    PersonalPageSync pageSync_;
};

}  // namespace quillmere
