/*
 * Carries out the command-line tool's changes to the reader's own database. RunPersonalActions
 * opens the database through the session, in write mode only when there are actions or a query
 * whose prefix changes data. It then hands each action to RunOne in the order given and stops at
 * the first one that returns a non-zero status. RunOne checks an action's arguments, calls the
 * session or its store, and turns each failure into one line on standard error through Failure:
 * status 1 for trouble with the store or a file, 2 for a wrong argument. WindowDatabasePath finds
 * the database the window would use from where its settings file is found.
 */
#include "cli/PersonalActions.h"

#include <fstream>
#include <sstream>

#include "personal/Exchange.h"
#include "personal/JournalFiles.h"
#include "personal/LocalDates.h"
#include "personal/Passages.h"
#include "platform/Console.h"
#include "platform/FileNames.h"
#include "platform/MachineName.h"
#include "render/HighlightColours.h"
#include "settings/Paths.h"
#include "settings/SettingsFile.h"

namespace quillmere {

namespace {

// Prints the prefixed message and passes the status back, so every failing branch can end with a
// single return.
int Failure(int status, const std::string& message) {
    WriteError({"quillmere-query: ", message, "\n"});
    return status;
}

// Builds the list shown after an unknown colour, in the order of HighlightColours; colours a and b
// give "a, b, or none".
std::string ColourNames() {
    std::string names;
    for (const HighlightColour& c : HighlightColours()) names += std::string(c.name) + ", ";
    return names + "or none";
}

int RunOne(PersonalSession& session, const PersonalAction& a) {
    PersonalStore& store = session.Store();
    std::optional<Passage> passage;
    // Only these three kinds read a reference. One that names no verse ends with status 2 before
    // the store is touched.
    if (a.kind == PersonalAction::Bookmark || a.kind == PersonalAction::Note || a.kind == PersonalAction::Highlight) {
        passage = PassageOfReference(a.reference);
        if (!passage) return Failure(2, "\"" + a.reference + "\" names no verse");
    }
    switch (a.kind) {
        case PersonalAction::Bookmark:
            if (!session.AddBookmark(*passage, a.label, a.folder)) return Failure(1, store.Error());
            return 0;
        case PersonalAction::Note:
            if (a.text.empty()) return Failure(2, "--add-note needs the text of the note");
            if (!session.SaveNote(0, *passage, a.text)) return Failure(1, store.Error());
            return 0;
        case PersonalAction::Highlight: {
            // The word "none" becomes an empty colour, which skips the colour check and reaches
            // SetHighlight as an empty string.
            const std::string colour = a.text == "none" ? std::string() : a.text;
            if (!colour.empty() && !HighlightNumber(colour))
                return Failure(2, "unknown highlight colour \"" + a.text + "\" (" + ColourNames() + ")");
            // A colour HighlightNumber accepts is stored under the table's own name, looked up
            // again by its number, rather than as typed.
            if (!session.SetHighlight(*passage, colour.empty() ? colour : std::string(HighlightByNumber(*HighlightNumber(colour))->name)))
                return Failure(1, store.Error());
            return 0;
        }
        case PersonalAction::Export: {
            const auto format = ExchangeFormatOf(a.text);
            if (!format) return Failure(2, "--export " + a.text + ": the file name ends in .md, .csv or .json");
            const PersonalData data = store.All();
            // A Newer fault does not stop the export; any other fault ends with status 1 before a
            // file is written.
            if (store.Fault() != StoreFault::None && store.Fault() != StoreFault::Newer) return Failure(1, store.Error());
            if (!ReplaceFileContents(a.text, ExportText(data, *format)))
                return Failure(1, "cannot write " + a.text + " (nothing was exported)");
            return 0;
        }
        case PersonalAction::StartPlan:
        case PersonalAction::PlanDone: {
            // An empty reference leaves the date unset, which the session takes as today.
            std::optional<Date> date;
            if (!a.reference.empty()) {
                date = ParseIsoDate(a.reference);
                if (!date) return Failure(2, "\"" + a.reference + "\" is not a date (YYYY-MM-DD)");
            }
            std::string error;
            const bool ok = a.kind == PersonalAction::StartPlan ? session.StartPlan(a.text, date, error)
                                                                : session.MarkDayRead(date, error);
            // The status is 1 when the store reports a fault; otherwise it is 2, the plan or date
            // having been refused.
            if (!ok) return Failure(store.Fault() != StoreFault::None ? 1 : 2, error);
            return 0;
        }
        case PersonalAction::AddJournal: {
            std::ifstream in(NativePath(a.text), std::ios::binary);
            if (!in) return Failure(1, "cannot read " + a.text);
            std::ostringstream text;
            text << in.rdbuf();
            PersonalData data;
            data.studyNotes.push_back(StudyNoteOfFileText(text.str()));
            // A file that yields neither a title nor text is refused with status 2, so no empty
            // study note is added.
            if (data.studyNotes.back().title.empty() && data.studyNotes.back().text.empty())
                return Failure(2, a.text + ": the file is empty (no study note was added)");
            // The single note goes in through the same Import path as a JSON import.
            if (!session.Import(data)) return Failure(1, store.Error());
            return 0;
        }
        case PersonalAction::ExportJournal: {
            const std::vector<StudyNote> notes = store.StudyNotes();
            if (store.Fault() != StoreFault::None && store.Fault() != StoreFault::Newer) return Failure(1, store.Error());
            // Notes are written one file each, and the loop stops at the first failure; files
            // already written stay.
            if (!CreateFolder(a.text)) return Failure(1, "cannot create the folder " + a.text);
            for (const StudyNote& n : notes) {
                const std::string file = a.text + "/" + StudyNoteFileName(n);
                if (!ReplaceFileContents(file, StudyNoteFileText(n)))
                    return Failure(1, "cannot write " + file + " (the study notes before it were written)");
            }
            return 0;
        }
        case PersonalAction::Sync: {
            SyncOptions options;
            options.folder = a.text;
            options.deviceName = MachineName();
            const SyncReport report = store.Synchronise(options);
            // Notices are printed before the result is checked, so they appear even when the sync
            // fails.
            for (const std::string& notice : report.notices) WriteError({"quillmere-query: ", notice, "\n"});
            if (!report.ok) return Failure(1, report.error);
            // Refresh runs only after a successful sync, before the summary is printed.
            session.Refresh();
            WriteOut({"synchronised with ", a.text, ": ", report.Summary(), "\n"});
            // A successful sync still exits with 1 when the summary could not be written to
            // standard output.
            return StandardOutputGood() ? 0 : 1;
        }
        case PersonalAction::Import: {
            // The format is checked from the file name before the file is opened.
            if (ExchangeFormatOf(a.text) != ExchangeFormat::Json)
                return Failure(2, "--import " + a.text + ": only a .json file of the program's export is read");
            std::ifstream in(NativePath(a.text), std::ios::binary);
            if (!in) return Failure(1, "cannot read " + a.text);
            std::ostringstream text;
            text << in.rdbuf();
            std::string error;
            auto data = ImportJson(text.str(), error);
            if (!data) return Failure(1, a.text + ": " + error + " (nothing was imported)");
            // Every highlight in a colour the pages show.
            for (std::size_t i = 0; i < data->highlights.size(); ++i) {
                Highlight& h = data->highlights[i];
                const auto number = HighlightNumber(h.colour);
                // The first unknown colour aborts the whole import. Highlights are counted from 1
                // in the message, so index 0 is "highlight 1".
                if (!number)
                    return Failure(1, a.text + ": highlight " + std::to_string(i + 1) + " has the unknown colour \"" +
                                          h.colour + "\" (nothing was imported)");
                // Each known colour is rewritten to the table's name before import, in the same
                // way as --highlight.
                h.colour = std::string(HighlightByNumber(*number)->name);
            }
            if (!session.Import(*data)) return Failure(1, store.Error());
            return 0;
        }
    }
    // Reached only by a kind value outside the switch's cases, and reports success.
    return 0;
}

}  // namespace

// Fills in only the program's folder; LocateSettingsFile decides which settings file applies, and
// the database path is derived from that file.
std::string WindowDatabasePath(const std::string& executablePath) {
    FileLocations files;
    files.programDir = DirectoryPart(executablePath);
    LocateSettingsFile(files);
    return PersonalDatabasePath(files.settingsFile);
}

int RunPersonalActions(PersonalSession& session, const std::string& path, const std::vector<PersonalAction>& actions,
                       const std::string& query) {
    // Write mode is needed when there are any actions or when the query starts with one of these
    // data-changing prefixes. Otherwise the store is opened read-only, so no database is created.
    const bool changes = !actions.empty() || query.starts_with("bookmark:") || query.starts_with("note:delete:") ||
                         query.starts_with("plan:done:") || query.starts_with("plan:undone:") ||
                         query.starts_with("plan:start:") || query.starts_with("plan:switch:") ||
                         query.starts_with("study:delete:");
    const auto mode = changes ? PersonalStore::Mode::Write : PersonalStore::Mode::Read;
    if (!session.Open(path, mode)) {
        const PersonalStore& store = session.Store();
        // A damaged database gets a message naming its backups instead of the store's plain error.
        if (store.Fault() == StoreFault::Damaged) return Failure(1, DamagedMessage(path, path, BackupFiles(path)));
        return Failure(1, store.Error());
    }
    for (const PersonalAction& a : actions) {
        // Stops at the first failing action; the actions before it have already been saved.
        if (const int status = RunOne(session, a)) return status;
    }
    return 0;
}

}  // namespace quillmere
