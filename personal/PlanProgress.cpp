/*
 * Links a stored plan record to its reading plan and reports the reader's progress through it.
 * PlanOfRecord rebuilds the plan, from the built-in set or by parsing the record's file text
 * again. StatusOf compares the record's readings with that plan and a date. RunningPlan picks the
 * record last chosen, and ShownDay keeps a status's day inside the plan.
 */
#include "personal/PlanProgress.h"

#include <algorithm>

namespace quillmere {

// An empty source means a built-in plan looked up by name, so an unknown name gives nothing. Parse
// errors are dropped, and a non-empty stored title replaces the file's title line.
std::optional<ReadingPlan> PlanOfRecord(const PlanRecord& record) {
    if (record.source.empty()) {
        if (const ReadingPlan* plan = BuiltInPlan(record.name)) return *plan;
        return std::nullopt;
    }
    std::vector<std::string> errors;
    auto plan = ReadPlanText(record.source, record.name, errors);
    if (plan && !record.title.empty()) plan->title = record.title;
    return plan;
}

// Ties on chosen go to the larger id. The pointer is valid only while records is unchanged.
const PlanRecord* RunningPlan(const std::vector<PlanRecord>& records) {
    const PlanRecord* running = nullptr;
    for (const PlanRecord& r : records) {
        if (!running || r.chosen > running->chosen || (r.chosen == running->chosen && r.id > running->id)) running = &r;
    }
    return running;
}

bool PartRead(const PlanRecord& record, int day, int part) {
    return std::any_of(record.readings.begin(), record.readings.end(),
                       [&](const PlanReading& r) { return r.day == day && r.part == part; });
}

bool DayRead(const ReadingPlan& plan, const PlanRecord& record, int day) {
    // A day outside the plan is unread, while a day with no passages counts as read.
    if (day < 1 || day > static_cast<int>(plan.days.size())) return false;
    const int parts = static_cast<int>(plan.days[static_cast<std::size_t>(day - 1)].size());
    for (int part = 0; part < parts; ++part) {
        if (!PartRead(record, day, part)) return false;
    }
    return true;
}

PlanStatus StatusOf(const ReadingPlan& plan, const PlanRecord& record, Date today) {
    PlanStatus s;
    s.days = static_cast<int>(plan.days.size());
    const auto start = ParseIsoDate(record.start);
    // A start one day before today gives day 2. A start that does not parse counts as day 1.
    s.today = start ? DaysBetween(*start, today) + 1 : 1;
    // Which days are wholly read, counted once over the readings.
    std::vector<int> partsRead(static_cast<std::size_t>(s.days) + 1, 0);
    // Readings naming a day or part outside the plan are ignored.
    for (const PlanReading& r : record.readings) {
        if (r.day >= 1 && r.day <= s.days && r.part >= 0 &&
            r.part < static_cast<int>(plan.days[static_cast<std::size_t>(r.day - 1)].size()))
            ++partsRead[static_cast<std::size_t>(r.day)];
    }
    for (int day = 1; day <= s.days; ++day) {
        const bool read = partsRead[static_cast<std::size_t>(day)] >=
                          static_cast<int>(plan.days[static_cast<std::size_t>(day - 1)].size());
        if (read) ++s.daysRead;
        if (!read && day < s.today) {
            ++s.behind;
            s.catchUp.push_back(day);
        }
        if (read && day > s.today) ++s.ahead;
    }
    // An empty plan is never finished.
    s.finished = s.days > 0 && s.daysRead == s.days;
    return s;
}

// If today is 0, or the plan has no days, the result is 1.
int ShownDay(const PlanStatus& status) { return std::clamp(status.today, 1, std::max(status.days, 1)); }

}  // namespace quillmere
