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

private:
    void ReloadMarks();
    // A link of the bookmarks page (rename, move or delete one); lower is
    // the query in lower case.
    bool RunBookmarkAction(const std::string& lower, const QueryPrefix& known, QueryContext& c);
    // The sync line and conflicts of the pages; null when never synchronised.
    const PersonalPageSync* PageSync();

    PersonalStore store_;
    VerseMarks marks_;
    PersonalPageSync pageSync_;
};

}  // namespace quillmere
