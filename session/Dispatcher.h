// The one road of content: every query of the program passes DispatchQuery.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refs/References.h"
#include "render/FixedPages.h"
#include "render/Page.h"
#include "search/SearchQuery.h"
#include "session/LibraryActions.h"

namespace quillmere {

// What only a window can do for the dispatcher.
class QueryHost {
public:
    virtual ~QueryHost() = default;
    // The yes/no question before a search for a very common word.
    virtual bool ConfirmLongSearch(std::string_view message, std::string_view caption) = 0;
    // "about:settings"
    virtual void OpenSettings() = 0;
    // "view:" + size name
    virtual void ApplyWindowSize(std::string_view sizeName) = 0;
    // Let the toolkit process the events pending now (the waiting page).
    virtual void YieldToEvents() = 0;
    // A link of the library page: the host does it (PerformLibraryAction)
    // and shows the library page again with its outcome. A host without a
    // library leaves it undone.
    virtual void RunLibraryAction(const LibraryAction&) {}

    // What the reader's own data asks of a window; a host without a window
    // answers as a script would.
    // "note:REF": the window opens the note editor on the passage (true);
    // otherwise the notes there are shown as a page.
    virtual bool OpenNoteEditor(std::string_view /*reference*/) { return false; }
    // A line of text from the reader (a bookmark's new label or folder);
    // nothing when it was not given.
    virtual std::optional<std::string> AskText(std::string_view /*prompt*/, std::string_view /*caption*/,
                                               std::string_view /*value*/) {
        return std::nullopt;
    }
    // "study:new", "study:edit:ID": the window opens the study note
    // editor (id 0: a new note) and answers true; otherwise the journal or
    // the note is shown as a page.
    virtual bool OpenStudyNoteEditor(std::int64_t /*id*/) { return false; }
    // A change of the reader's data failed (Error() of the store).
    virtual void ReportError(std::string_view /*message*/) {}
};

class PersonalSession;

// The program-wide work objects of the dispatcher.
struct QueryContext {
    QueryContext(Page& p, QueryHost& h) : page(p), host(h) {}
    Page& page;
    QueryHost& host;
    ReferenceRange range;
    SearchQuery query;
    VerseParts parts;
    bool waiting = false;  // the waiting page is letting events through
    // The outcome of the last library action, shown once on the next
    // library page.
    std::string libraryMessage;
    // The reader's own data, shown in the pages and answering its queries;
    // none: the pages show no personal data.
    PersonalSession* personal = nullptr;
};

extern const std::array<std::string_view, 10> StopWords;

// What a query the dispatcher knows by its beginning stands for.
enum class QueryKind {
    Library,         // "about:library"
    LibraryAction,   // "library:..." (the library page's links)
    Commentary,      // "commentary:REFERENCE"
    Bookmarks,       // "about:bookmarks"
    Notes,           // "about:notes"
    NotesSearch,     // "notes:WORDS" ("notes:" alone: all notes)
    NoteAction,      // "note:delete:ID" (the notes page's links)
    NoteConflict,    // "note:conflict:take:ID:N", "note:conflict:drop:ID:N" (the same)
    Sync,            // "about:sync"
    Note,            // "note:REFERENCE"
    BookmarkAction,  // "bookmark:rename:ID" and the like (the bookmarks page's links)
    Plans,           // "about:plans"
    PlanAction,      // "plan:done:DAY[:PART]", "plan:undone:", "plan:start:NAME", "plan:switch:ID" (the plan pages' links)
    PlanDay,         // "plan:day:DAY" (a plan page's links)
    PlanCatchUp,     // "plan:catch-up"
    Plan,            // "plan:" (today's reading)
    Journal,         // "about:journal"
    JournalSearch,   // "journal:WORDS" ("journal:" alone: all study notes)
    StudyNote,       // "study:ID", "study:new", "study:edit:ID", "study:delete:ID" (the journal pages' links)
    Welcome,         // "about:welcome"
    Help,            // "about:help"
    Settings,        // "about:settings"
    WindowSize,      // "view:SIZE"
    Where,           // "where:SEARCH"
    Related,         // "related:REFERENCE"
    Topic,           // "topic:NAME"
    TopicList,       // "topics:WORD"
    Dictionary,      // "dictionary:WORD"
};

struct QueryPrefix {
    std::string_view text;  // "about:help", "where:"
    QueryKind kind;
    bool whole;  // the query is this text alone, not this text and more
    bool typed;  // a reader writes it; false for the actions of the program's own page links
};

// Every query the dispatcher (with the module and the reader's queries)
// knows by its beginning, in the order they are tried. The help page shows
// an example of each typed one.
std::span<const QueryPrefix> QueryPrefixes();

// The first entry of QueryPrefixes the query is (a whole one) or begins
// with, compared as written; nullptr for a query that is none of them.
const QueryPrefix* FindQueryPrefix(std::string_view query);

// The help page's keys: every action of the window's shortcut table, in
// its order, with its keys and what it does.
std::vector<HelpKey> HelpKeys();

// Runs one query; shows its page, or asks the host for what it stands for.
void DispatchQuery(std::string query, QueryContext& context);

// A keyword search with more candidates than 1,000 shows a waiting page first.
bool NeedsWaitingPage(int candidateCount);

// At least one ASCII letter.
bool HasLetter(std::string_view text);
// The same, or, while a parallel Bible is shown, a letter beyond ASCII
// (valid UTF-8): the guard of typed queries.
bool HasLetter(std::string_view text, const ParallelBible& parallelBible);

// A copy of the page being built (PageHtml), to be put back later.
std::string CopyPageHtml(const Page& page);
// Puts html in place of the page being built.
void ReplacePageHtml(Page& page, std::string html);

}  // namespace quillmere
