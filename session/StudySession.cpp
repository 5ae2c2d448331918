// The reader's reading plans and journal of study notes in a running
// program: starting plans and checking readings off, the plan and journal
// pages, and the study notes saved and found (see PersonalSession.h).
#include <fstream>
#include <sstream>

#include "data/AsciiText.h"
#include "personal/Passages.h"
#include "platform/FileNames.h"
#include "render/JournalPages.h"
#include "render/PersonalPages.h"
#include "session/Dispatcher.h"
#include "session/PersonalSession.h"

namespace quillmere {

namespace {

// The number at the start of text and the text after it; nothing without one.
std::optional<std::int64_t> LeadingNumber(std::string_view& text) {
    // Reads at most 12 ASCII digits, so n stays below 10^12 and fits in int64; any further digit
    // stays in text. "42:3" gives 42 and leaves ":3" in text; text changes only when a digit was
    // read.
    std::int64_t n = 0;
    std::size_t i = 0;
    while (i < text.size() && i < 12 && text[i] >= '0' && text[i] <= '9') n = n * 10 + (text[i++] - '0');
    if (i == 0) return std::nullopt;
    text.remove_prefix(i);
    return n;
}

// The whole text must be 1 to 12 digits: "7" and "007" give 7, while "7a", "" and a 13-digit
// number give nothing.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    const auto n = LeadingNumber(text);
    if (!n || !text.empty()) return std::nullopt;
    return n;
}

// The empty-journal text shown by each journal page that lists all notes; a search with words uses
// its own message instead.
constexpr std::string_view NoStudyNotes =
    "No study notes yet. Ctrl+J writes one in the window (Markdown: headings, emphasis, lists, quotes, links; "
    "references such as Rom 8:28-39 become links); quillmere-query --add-journal FILE.md adds a Markdown file.";

}  // namespace

// The first view flagged as running, or null when none is. The pointer is into views, so it is
// only valid while this StartedPlans lives.
const PlanView* PersonalSession::StartedPlans::Running() const {
    for (const PlanView& v : views) {
        if (v.running) return &v;
    }
    return nullptr;
}

// An empty result when the store is closed. Views point into records and plans of the same object;
// reserving plans for every record means push_back never reallocates, so &p stays valid for the
// later views.
PersonalSession::StartedPlans PersonalSession::LoadPlans() {
    StartedPlans started;
    if (!store_.IsOpen()) return started;
    started.records = store_.Plans();
    started.plans.reserve(started.records.size());
    const PlanRecord* running = RunningPlan(started.records);
    const Date today = Today();
    for (const PlanRecord& r : started.records) {
        // A record whose plan cannot be rebuilt is skipped, so there may be fewer views than
        // records, and such a record is never shown as running.
        auto plan = PlanOfRecord(r);
        if (!plan) continue;
        started.plans.push_back(std::move(*plan));
        const ReadingPlan& p = started.plans.back();
        // A view is marked running by address: RunningPlan picked one element of started.records,
        // and only that element compares equal.
        started.views.push_back({&p, &r, StatusOf(p, r, today), &r == running});
    }
    return started;
}

// nameOrFile is tried as a built-in plan name first and as a file path only when that fails; a
// built-in plan leaves source empty. On failure error is set and false returned.
bool PersonalSession::StartPlan(const std::string& nameOrFile, std::optional<Date> on, std::string& error) {
    std::string name, title, source;
    if (const ReadingPlan* builtIn = BuiltInPlan(nameOrFile)) {
        name = builtIn->name;
        title = builtIn->title;
    } else {
        std::ifstream in(NativePath(nameOrFile), std::ios::binary);
        if (!in) {
            std::string names;
            for (const BuiltInPlanName& b : BuiltInPlans()) names += (names.empty() ? "" : ", ") + std::string(b.name);
            error = "\"" + nameOrFile + "\" is neither a built-in plan (" + names + ") nor a plan file that can be read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        source = text.str();
        // The whole file is read before its size is checked against MaxPlanDays * MaxPlanLine.
        if (source.size() > MaxPlanDays * MaxPlanLine) {
            error = nameOrFile + ": the file is too large for a plan";
            return false;
        }
        name = PlanNameOfFile(nameOrFile);
        std::vector<std::string> errors;
        const auto plan = ReadPlanText(source, name, errors);
        if (!plan) {
            error.clear();
            // Each parser message loses its first five characters and gets the path and a colon in
            // front; messages are joined by newlines, and the note that nothing started goes at
            // the end.
            for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + nameOrFile + ":" + e.substr(5);
            error += " (no plan was started)";
            return false;
        }
        title = plan->title;
    }
    // A plan started before, without a new date: switched to, its start
    // and readings kept.
    if (!on) {
        // Only the first stored record with this name is looked at. For a file plan whose text
        // changed, the break falls through to a fresh start; a built-in plan has an empty source
        // and is always switched to.
        for (const PlanRecord& r : store_.Plans()) {
            if (r.name != name) continue;
            if (!source.empty() && r.source != source) break;  // the file changed: started again from its text
            if (store_.SwitchPlan(r.id)) return true;
            error = store_.Error();
            return false;
        }
    }
    // A new record starts on the given date, or today; with a date given, a plan of the same name
    // is started anew instead of switched to.
    if (!store_.StartPlan(name, title, source, IsoDate(on ? *on : Today()))) {
        error = store_.Error();
        return false;
    }
    return true;
}

// Marks every part of the asked day of the running plan read, stamped with today's date rather
// than the asked date.
bool PersonalSession::MarkDayRead(std::optional<Date> date, std::string& error) {
    const StartedPlans started = LoadPlans();
    const PlanView* running = started.Running();
    if (!running) {
        error = "No reading plan is running (start one with --start-plan NAME)";
        return false;
    }
    const auto start = ParseIsoDate(running->record->start);
    // The start date is day 1: a date three days after the start gives day 4. An unreadable start
    // gives day 0, which is then refused.
    const int day = start ? DaysBetween(*start, date ? *date : Today()) + 1 : 0;
    if (day < 1 || day > running->status.days) {
        error = "The plan \"" + running->plan->title + "\" has no reading on " + IsoDate(date ? *date : Today()) +
                " (it runs from " + running->record->start + " for " + std::to_string(running->status.days) + " days)";
        return false;
    }
    // Each part is the pair (day, index of its passage in that day), with indices 0 to n-1; days
    // are stored from index 0, hence day - 1.
    std::vector<std::pair<int, int>> parts;
    for (std::size_t p = 0; p < running->plan->days[static_cast<std::size_t>(day - 1)].size(); ++p)
        parts.emplace_back(day, static_cast<int>(p));
    if (!store_.SetPlanReadings(running->record->id, parts, IsoDate(Today()))) {
        error = store_.Error();
        return false;
    }
    return true;
}

// Adds nothing when the store is closed or no plan is running.
void PersonalSession::AppendTodaysReading(Page& page) {
    if (!store_.IsOpen()) return;
    const StartedPlans started = LoadPlans();
    if (const PlanView* running = started.Running()) TodaysReadingLine(page, *running);
}

// id 0 means a new note. A new note with empty title and text is not stored, and 0 is returned. An
// existing note emptied of both is deleted. The result is the saved id, or nothing when the store
// call failed, and marks are reloaded only on success.
std::optional<std::int64_t> PersonalSession::SaveStudyNote(std::int64_t id, const std::string& title,
                                                            const std::string& text) {
    std::optional<std::int64_t> saved;
    if (id == 0) {
        if (title.empty() && text.empty()) return 0;
        StudyNote note;
        note.title = title;
        note.text = text;
        saved = store_.AddStudyNote(note);
    } else if (title.empty() && text.empty()) {
        if (store_.DeleteStudyNote(id)) saved = id;
    } else if (store_.UpdateStudyNote(id, title, text)) {
        saved = id;
    }
    if (saved) ReloadMarks();
    return saved;
}

// Every query word must appear as a substring of the lowercased title and text, so "love" also
// finds "beloved". A query with no words matches every note.
std::vector<StudyNote> PersonalSession::FindStudyNotes(std::string_view text) {
    const std::vector<std::string> words = AsciiLowerWords(text);
    std::vector<StudyNote> found;
    // The notes vector returned by the store lives for the whole loop, so matching notes can be
    // moved out of it.
    for (StudyNote& n : store_.StudyNotes()) {
        const std::string lower = AsciiLower(n.title + "\n" + n.text);
        bool all = true;
        for (const std::string& w : words) all = all && lower.find(w) != std::string::npos;
        if (all) found.push_back(std::move(n));
    }
    return found;
}

// Ids whose note can no longer be fetched are skipped.
std::vector<StudyNote> PersonalSession::StudyNotesCiting(const Passage& passage) {
    std::vector<StudyNote> found;
    if (!store_.IsOpen()) return found;
    for (std::int64_t id : store_.StudyNotesCiting(passage)) {
        if (auto note = store_.StudyNoteById(id)) found.push_back(std::move(*note));
    }
    return found;
}

// rest comes from q with its case kept, which is what the search heading shows; lower, the
// lowercased query, is what the prefixes and ids are matched against. False means the query was
// not understood.
bool PersonalSession::RunStudyQuery(const std::string& q, const std::string& lower, const QueryPrefix& known,
                                    QueryContext& c) {
    Page& page = c.page;
    const std::string rest = q.substr(known.text.size());
    VerseWriting verses{c.range, c.query, c.parts};
    switch (known.kind) {
        case QueryKind::Plans: {
            const StartedPlans started = LoadPlans();
            PlansPage(page, started.views);
            return true;
        }
        case QueryKind::Plan:
        case QueryKind::PlanDay: {
            int day = 0;
            if (known.kind == QueryKind::PlanDay) {
                // A day query needs a whole number of at least 1, capped at MaxPlanDays so the
                // cast to int is in range. The plain plan query passes day 0.
                const auto n = WholeNumber(rest);
                if (!n || *n < 1) return false;
                day = static_cast<int>(std::min<std::int64_t>(*n, static_cast<std::int64_t>(MaxPlanDays)));
            }
            const StartedPlans started = LoadPlans();
            const PlanView* running = started.Running();
            PlanDayPage(page, running ? std::optional<PlanView>(*running) : std::nullopt, day, verses);
            return true;
        }
        case QueryKind::PlanCatchUp: {
            const StartedPlans started = LoadPlans();
            const PlanView* running = started.Running();
            // With no running plan, catch-up shows the same page as the plan query with no plan.
            if (!running) {
                PlanDayPage(page, std::nullopt, 0, verses);
                return true;
            }
            CatchUpPage(page, *running, verses);
            return true;
        }
        case QueryKind::PlanAction: return RunPlanAction(lower, known, c);
        case QueryKind::Journal: JournalPage(page, "Journal", store_.StudyNotes(), NoStudyNotes); return true;
        case QueryKind::JournalSearch:
            // A search with no words shows the full journal, as the journal query does.
            if (AsciiLowerWords(rest).empty())
                JournalPage(page, "Journal", store_.StudyNotes(), NoStudyNotes);
            else
                JournalPage(page, "Journal: " + rest, FindStudyNotes(rest), "No study note holds these words.");
            return true;
        case QueryKind::StudyNote: {
            if (lower == StudyNotePreviewQuery) {
                StudyNotePage(page, preview_, false);
                return true;
            }
            if (lower == NewStudyNoteQuery) {
                // If the editor does not open, the journal is shown instead.
                if (!c.host.OpenStudyNoteEditor(0)) JournalPage(page, "Journal", store_.StudyNotes(), NoStudyNotes);
                return true;
            }
            std::string_view tail = std::string_view(lower).substr(known.text.size());
            if (lower.starts_with(StudyConflictTakePrefix) || lower.starts_with(StudyConflictDropPrefix))
                return ResolveStudyConflict(lower, c);
            // "edit:" is 5 characters and "delete:" is 7; what follows must be a whole id, as in
            // "edit:12". Without either prefix the id just opens the note.
            const bool edit = tail.starts_with("edit:"), remove = tail.starts_with("delete:");
            if (edit || remove) tail.remove_prefix(edit ? 5 : 7);
            const auto id = WholeNumber(tail);
            if (!id) return false;
            const auto note = store_.StudyNoteById(*id);
            // The store is asked to delete only after the host confirms. The marks and the journal
            // page are refreshed whether or not deletion happened.
            if (remove && note) {
                if (c.host.ConfirmLongSearch("Delete the study note \"" + note->title + "\"?", "Delete study note") &&
                    !store_.DeleteStudyNote(*id))
                    c.host.ReportError(store_.Error());
                ReloadMarks();
                JournalPage(page, "Journal", store_.StudyNotes(), NoStudyNotes);
                return true;
            }
            // When the editor does not open, an existing note falls through to its read-only page.
            if (edit && note && c.host.OpenStudyNoteEditor(*id)) return true;
            if (!note) {
                JournalPage(page, "Journal", store_.StudyNotes(), "There is no such study note (it was deleted).");
                return true;
            }
            StudyNotePage(page, *note, true, store_.StudyNoteConflicts());
            return true;
        }
        default: return false;
    }
}

// "study:conflict:take:ID:N", "study:conflict:drop:ID:N"
bool PersonalSession::ResolveStudyConflict(const std::string& lower, QueryContext& c) {
    const bool take = lower.starts_with(StudyConflictTakePrefix);
    std::string_view tail = std::string_view(lower).substr((take ? StudyConflictTakePrefix : StudyConflictDropPrefix).size());
    const std::size_t colon = tail.find(':');
    if (colon == std::string_view::npos) return false;
    const auto id = WholeNumber(tail.substr(0, colon));
    const auto n = WholeNumber(tail.substr(colon + 1));
    if (!id || !n) return false;
    std::string version;
    std::int64_t at = 0;
    for (const NoteConflict& conflict : store_.StudyNoteConflicts())
        if (conflict.noteId == *id && at++ == *n) version = conflict.version;
    if (!store_.ResolveStudyNoteConflict(*id, version, take)) c.host.ReportError(store_.Error());
    ReloadMarks();
    // The note page is shown again when the note still exists; otherwise the journal is shown.
    if (const auto note = store_.StudyNoteById(*id))
        StudyNotePage(c.page, *note, true, store_.StudyNoteConflicts());
    else
        JournalPage(c.page, "Journal", store_.StudyNotes(), NoStudyNotes);
    return true;
}

// Starting a plan from a link accepts built-in names only, so a link cannot read a file.
bool PersonalSession::RunPlanAction(const std::string& lower, const QueryPrefix& known, QueryContext& c) {
    std::string_view tail = std::string_view(lower).substr(known.text.size());
    VerseWriting verses{c.range, c.query, c.parts};
    if (known.text == PlanStartPrefix) {
        if (!BuiltInPlan(tail)) return false;
        std::string error;
        if (!StartPlan(std::string(tail), std::nullopt, error)) c.host.ReportError(error);
        const StartedPlans started = LoadPlans();
        PlansPage(c.page, started.views);
        return true;
    }
    if (known.text == PlanSwitchPrefix) {
        const auto id = WholeNumber(tail);
        if (!id) return false;
        if (!store_.SwitchPlan(*id)) c.host.ReportError(store_.Error());
        const StartedPlans started = LoadPlans();
        PlansPage(c.page, started.views);
        return true;
    }
    // "plan:done:DAY", "plan:done:DAY:PART", "plan:undone:DAY:PART"
    const auto day = LeadingNumber(tail);
    if (!day) return false;
    std::optional<std::int64_t> part;
    if (!tail.empty()) {
        if (tail.front() != ':') return false;
        tail.remove_prefix(1);
        part = WholeNumber(tail);
        if (!part) return false;
    } else if (tail.empty() && known.text == PlanUndonePrefix) {
        return false;
    }
    const StartedPlans started = LoadPlans();
    const PlanView* running = started.Running();
    // With no running plan, a day out of range, or a part index beyond that day's passages,
    // nothing is stored, but the day page is still shown.
    if (running && *day >= 1 && *day <= running->status.days) {
        const auto& passages = running->plan->days[static_cast<std::size_t>(*day - 1)];
        std::vector<std::pair<int, int>> parts;
        for (std::size_t p = 0; p < passages.size(); ++p) {
            if (!part || static_cast<std::int64_t>(p) == *part) parts.emplace_back(static_cast<int>(*day), static_cast<int>(p));
        }
        // Undone passes an empty date in place of today's date.
        const std::string doneOn = known.text == PlanUndonePrefix ? std::string() : IsoDate(Today());
        if (!parts.empty() && !store_.SetPlanReadings(running->record->id, parts, doneOn)) c.host.ReportError(store_.Error());
    }
    // Plans are loaded again so the page shows the readings as they are after the change.
    const StartedPlans after = LoadPlans();
    const PlanView* now = after.Running();
    PlanDayPage(c.page, now ? std::optional<PlanView>(*now) : std::nullopt, static_cast<int>(*day), verses);
    return true;
}

}  // namespace quillmere
