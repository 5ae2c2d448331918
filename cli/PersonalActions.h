// quillmere-query's work on the reader's own data: the options that add a
// bookmark, a note or a highlight, export and import, in the order given,
// on the database the window uses or the one --data names.
#pragma once

#include <string>
#include <vector>

#include "session/PersonalSession.h"

namespace quillmere {

struct PersonalAction {
    enum Kind { Bookmark, Note, Highlight, Export, Import, StartPlan, PlanDone, AddJournal, ExportJournal, Sync } kind = Bookmark;
    std::string reference;  // Bookmark, Note, Highlight; the date of StartPlan and PlanDone ("" for today)
    std::string text;       // the note's text, the colour, the file, the plan's name or file, the folder, the sync folder
    std::string label;      // Bookmark
    std::string folder;     // Bookmark
};

// The database of the window run from the same folder as the program at
// executablePath (beside it, or in the user's settings folder when
// installed).
std::string WindowDatabasePath(const std::string& executablePath);

// Opens the database for the actions, or for a query that changes it (the
// links of the bookmark and note pages), or else for the pages only,
// creating nothing; then runs the actions. On a failure: one line on
// standard error and the exit status (1: the database or a file, 2: a wrong
// argument); 0 when all went well.
int RunPersonalActions(PersonalSession& session, const std::string& path, const std::vector<PersonalAction>& actions,
                       const std::string& query);

}  // namespace quillmere
