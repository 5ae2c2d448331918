/*
 * Writes the reading-plan pages into a Page as HTML fragments, each public function appending
 * headings, link lines and verses and, except TodaysReadingLine, finishing with ShowPage.
 * PlanDayPage and CatchUpPage share AppendDay, which writes a day's passages with their done or
 * not-read links and hands each passage to RenderReferenceList with the borrowed VerseWriting
 * objects. Headings and link lines are written inside a SingleColumnPart scope that closes before
 * verses are written. Every link target starts with one of the plan: prefixes for the dispatcher,
 * and every PlanView passed in is dereferenced through its plan and record pointers, so these must
 * be set.
 */
#include "render/PlanPages.h"

#include <algorithm>

#include "personal/Passages.h"
#include "render/HtmlText.h"
#include "render/VerseRenderer.h"

namespace quillmere {

namespace {

// The catch-up page writes at most this many days behind; the rest are left for a later visit.
constexpr int ShownCatchUpDays = 7;

// Both the target and the text pass through EscapeHtmlText before going into the double-quoted
// href and the link body.
std::string Link(std::string_view target, std::string_view text) {
    return "<a href=\"" + EscapeHtmlText(target) + "\">" + EscapeHtmlText(text) + "</a>";
}

// Day 1 is the start date itself, and day 5 is four days after it. An unparsable start date gives
// an empty string rather than failing.
std::string DateOfDay(const PlanView& v, int day) {
    const auto start = ParseIsoDate(v.record->start);
    return start ? DateForReader(*start + std::chrono::days(day - 1)) : std::string();
}

// Only n equal to 1 takes the singular: 1 gives "1 day", while 0 and 3 give "0 days" and "3 days".
std::string Plural(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "3 days behind", "2 days ahead", "on time", "finished".
std::string StandingText(const PlanStatus& s) {
    if (s.finished) return "finished";
    // A today below 1 means the plan starts later: today 0 gives "starts in 1 day" and today -2
    // gives "starts in 3 days".
    if (s.today < 1) return "starts in " + Plural(1 - s.today, "day", "days");
    std::string text;
    if (s.behind > 0) text = Plural(s.behind, "day", "days") + " behind";
    // Behind and ahead can both be set; behind 2 and ahead 1 give "2 days behind, 1 day ahead".
    if (s.ahead > 0) text += (text.empty() ? "" : ", ") + Plural(s.ahead, "day", "days") + " ahead";
    return text.empty() ? "on time" : text;
}

// The passages of a day, each under its heading with its "done" link (or
// its mark of being read, with a link that takes the mark off), then the
// verses.
void AppendDay(Page& page, const PlanView& v, int day, VerseWriting w) {
    // Days are 1-based, so day must lie between 1 and the plan's day count or the index runs out
    // of range.
    const std::vector<Passage>& passages = v.plan->days[static_cast<std::size_t>(day - 1)];
    // The fullness check runs before each passage, so a long day may be cut off between passages.
    for (std::size_t part = 0; part < passages.size() && !page.Full(); ++part) {
        const std::string reference = PassageText(passages[part]);
        // The part number is 0-based, so a day's first passage is "DAY:0" in the done and not-read
        // links.
        const std::string id = std::to_string(day) + ":" + std::to_string(part);
        std::string heading = Link(reference, reference) + " <small>[";
        // A part already read offers a link that removes the mark; an unread part offers the done
        // link.
        if (PartRead(*v.record, day, static_cast<int>(part)))
            heading += "read, " + Link(std::string(PlanUndonePrefix) + id, "not read");
        else
            heading += Link(std::string(PlanDonePrefix) + id, "done");
        heading += "]</small>";
        {
            // The scope closes before the verses are rendered, so only the heading row is
            // single-column.
            const SingleColumnPart single(page);
            page.AppendCell(HeadingFragment(page.preferences(), "h2", heading));
            page.RowBreak();
        }
        // The reference is normalised as a query before RenderReferenceList reads it.
        std::string query = reference;
        NormaliseQuery(query);
        RenderReferenceList(page, query, w.range, w.query, w.parts);
    }
}

void NoPlanLines(Page& page) {
    page.AppendCell("No reading plan is running. Start one on the " + Link("about:plans", "plans page") +
                    ": the Bible in a year, the Old and New Testament side by side, the New Testament in 90 days, "
                    "Psalms and Proverbs in a month, or a plan file of your own.");
    page.RowBreak();
}

}  // namespace

// Integer division rounds down, so 7 of 30 gives 70 / 30 = 2 dark marks. Read beyond all clamps to
// 10, and an all of 0 or less gives ten light marks.
std::string ProgressBar(int read, int all) {
    const int marks = all > 0 ? std::clamp(read * 10 / all, 0, 10) : 0;
    std::string bar;
    for (int i = 0; i < 10; ++i) bar += i < marks ? "\u2593" : "\u2591";
    return bar;
}

void PlanDayPage(Page& page, const std::optional<PlanView>& running, int day, VerseWriting verses) {
    {
        // Without a running plan, the heading, the start hint and ShowPage all happen inside this
        // scope, and nothing else is written.
        const SingleColumnPart single(page);
        if (!running) {
            page.AppendCell(HeadingFragment(page.preferences(), "h1", "Today's reading"));
            page.RowBreak();
            NoPlanLines(page);
            page.ShowPage();
            return;
        }
    }
    const PlanView& v = *running;
    // A requested day past the plan's end falls back to its last day; a day of 0 or below lets
    // ShownDay choose.
    const int shown = day > 0 ? std::min(day, v.status.days) : ShownDay(v.status);
    {
        const SingleColumnPart single(page);
        // The title says "Today's reading" only when the shown day is the status's today.
        const std::string title = (shown != v.status.today ? "Day " : "Today's reading: day ") +
                                  std::to_string(shown) + " of " + std::to_string(v.status.days);
        page.AppendCell(HeadingFragment(page.preferences(), "h1", EscapeHtmlText(title)));
        page.RowBreak();
        std::string line = EscapeHtmlText(v.plan->title) + ", " + EscapeHtmlText(DateOfDay(v, shown)) + "; " +
                           EscapeHtmlText(StandingText(v.status));
        if (!v.status.catchUp.empty()) line += " (" + Link(PlanCatchUpQuery, "catch up") + ")";
        page.AppendCell(line);
        page.RowBreak();
    }
    AppendDay(page, v, shown, verses);
    {
        const SingleColumnPart single(page);
        std::string links;
        // The whole-day link appears only while DayRead reports the shown day unread.
        if (!DayRead(*v.plan, *v.record, shown))
            links += "[" + Link(std::string(PlanDonePrefix) + std::to_string(shown), "done with the whole day") + "] ";
        // The day-before and day-after links are written only where such a day exists, from 1 to
        // the plan's day count.
        if (shown > 1) links += "[" + Link(std::string(PlanDayPrefix) + std::to_string(shown - 1), "day before") + "] ";
        if (shown < v.status.days)
            links += "[" + Link(std::string(PlanDayPrefix) + std::to_string(shown + 1), "day after") + "] ";
        links += "[" + Link("about:plans", "all plans") + "]";
        page.AppendCell(links);
        page.RowBreak();
    }
    page.ShowPage();
}

void CatchUpPage(Page& page, const PlanView& v, VerseWriting verses) {
    {
        const SingleColumnPart single(page);
        page.AppendCell(HeadingFragment(page.preferences(), "h1",
                                        EscapeHtmlText("Catch up: " + Plural(v.status.behind, "day", "days") + " behind")));
        page.RowBreak();
        // With nothing behind, a note and a link back to the day's page replace the catch-up list.
        if (v.status.catchUp.empty()) {
            page.AppendCell("Nothing to catch up: every day before today is read. " + Link("plan:", "Today's reading"));
            page.RowBreak();
        }
    }
    int shown = 0;
    for (int day : v.status.catchUp) {
        // The test comes before the increment, so seven days pass and the eighth stops the loop; a
        // full page stops it sooner.
        if (shown++ == ShownCatchUpDays || page.Full()) break;
        {
            const SingleColumnPart single(page);
            page.AppendCell(HeadingFragment(
                page.preferences(), "h1",
                EscapeHtmlText("Day " + std::to_string(day) + ", " + DateOfDay(v, day)) + " <small>[" +
                    Link(std::string(PlanDonePrefix) + std::to_string(day), "done") + "]</small>"));
            page.RowBreak();
        }
        AppendDay(page, v, day, verses);
    }
    page.ShowPage();
}

// Built-in plans come first, in BuiltInPlans order, each matched by name against the started
// plans. Started plans that are not built-in follow.
void PlansPage(Page& page, const std::vector<PlanView>& started) {
    const SingleColumnPart single(page);
    page.AppendBlock(HeadingFragment(page.preferences(), "h1", "Reading plans"));
    std::string out = "<ul>";
    // A null v means the plan was never started, so only its start link is written.
    auto item = [&](const PlanView* v, std::string_view name, std::string_view title) {
        out += "<li><b>" + EscapeHtmlText(title) + "</b> <small>(" + EscapeHtmlText(name) + ")</small>";
        if (!v) {
            out += " [" + Link(std::string(PlanStartPrefix) + std::string(name), "start today") + "]</li>";
            return;
        }
        const PlanStatus& s = v->status;
        out += v->running ? " <b>running</b>" : "";
        out += "<br>" + ProgressBar(s.daysRead, s.days) + " " + std::to_string(s.daysRead) + " of " +
               std::to_string(s.days) + " days read; started " + EscapeHtmlText(DateOfDay(*v, 1)) + "; " +
               EscapeHtmlText(StandingText(s));
        out += "<br>";
        if (v->running) {
            out += "[" + Link("plan:", "today's reading") + "]";
            if (!s.catchUp.empty()) out += " [" + Link(PlanCatchUpQuery, "catch up") + "]";
        } else {
            // A started plan that is not running is addressed by its record id, not its name.
            out += "[" + Link(std::string(PlanSwitchPrefix) + std::to_string(v->record->id), "switch to this plan") + "]";
        }
        out += "</li>";
    };
    for (const BuiltInPlanName& b : BuiltInPlans()) {
        const PlanView* v = nullptr;
        for (const PlanView& each : started) {
            // The loop does not break, so if several started plans share a built-in name, the last
            // one is shown.
            if (each.record->name == b.name) v = &each;
        }
        item(v, b.name, b.title);
    }
    for (const PlanView& each : started) {
        if (!BuiltInPlan(each.record->name)) item(&each, each.record->name, each.plan->title);
    }
    out += "</ul>";
    page.AppendCell(out);
    page.RowBreak();
    page.AppendCell("A plan of your own is a plain text file: a title line, then one line a day of references "
                    "separated by \";\" (<code>Gen 1-2; Matt 1</code>); start it with "
                    "<code>quillmere-query --start-plan FILE</code>. Switching plans keeps every plan's progress.");
    page.RowBreak();
    page.ShowPage();
}

// No ShowPage is called here, because the line is one row of a page the caller finishes.
void TodaysReadingLine(Page& page, const PlanView& v) {
    const SingleColumnPart single(page);
    const int day = ShownDay(v.status);
    std::string line = Link("plan:", "Today's reading") + " (" + EscapeHtmlText(v.plan->title) + ", day " +
                       std::to_string(day) + " of " + std::to_string(v.status.days) + "): ";
    // ShownDay's result indexes the plan's days directly, so it must lie within the plan.
    const std::vector<Passage>& passages = v.plan->days[static_cast<std::size_t>(day - 1)];
    for (std::size_t i = 0; i < passages.size(); ++i) {
        const std::string reference = PassageText(passages[i]);
        if (i > 0) line += "; ";
        line += Link(reference, reference);
    }
    if (DayRead(*v.plan, *v.record, day)) line += " (read)";
    // The standing and its catch-up link appear only when the plan is behind.
    if (v.status.behind > 0) line += "; " + EscapeHtmlText(StandingText(v.status)) + " (" + Link(PlanCatchUpQuery, "catch up") + ")";
    page.AppendCell(line);
    page.RowBreak();
}

}  // namespace quillmere
