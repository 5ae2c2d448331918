// The pages of reading plans: a day's reading ("plan:": the passages as one
// page, each with its "done" link), the catch-up reading, the plans with
// their progress ("about:plans") and the line of today's reading on the
// welcome page. The progress comes from the caller; dates are written as
// the reader's system writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "personal/PlanProgress.h"
#include "refs/References.h"
#include "render/Page.h"
#include "search/SearchQuery.h"

namespace quillmere {

// A plan started, with what it means today.
struct PlanView {
    const ReadingPlan* plan = nullptr;
    const PlanRecord* record = nullptr;
    PlanStatus status;
    bool running = false;
};

// The links of the plan pages (the dispatcher's queries).
inline constexpr std::string_view PlanDonePrefix = "plan:done:";      // DAY or DAY:PART
inline constexpr std::string_view PlanUndonePrefix = "plan:undone:";  // DAY:PART
inline constexpr std::string_view PlanDayPrefix = "plan:day:";        // DAY
inline constexpr std::string_view PlanStartPrefix = "plan:start:";    // NAME
inline constexpr std::string_view PlanSwitchPrefix = "plan:switch:";  // ID
inline constexpr std::string_view PlanCatchUpQuery = "plan:catch-up";

// The verse-writing objects a reading page lends to the verses.
struct VerseWriting {
    ReferenceRange& range;
    SearchQuery& query;
    VerseParts& parts;
};

// One day of the running plan: its passages with their verses, each with
// its "done" link; day 0: the day the date falls on. Without a running
// plan, a line that says how to start one.
void PlanDayPage(Page& page, const std::optional<PlanView>& running, int day, VerseWriting verses);
// The days behind, first first, at most a week of them.
void CatchUpPage(Page& page, const PlanView& running, VerseWriting verses);
// Every built-in plan and every plan started, with its progress.
void PlansPage(Page& page, const std::vector<PlanView>& started);
// Today's reading of the running plan as one line of the welcome page.
void TodaysReadingLine(Page& page, const PlanView& running);
// A bar of ten marks for read out of all: "▓▓▓░░░░░░░".
std::string ProgressBar(int read, int all);

}  // namespace quillmere
