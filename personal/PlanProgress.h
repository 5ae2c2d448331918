// A reader's progress in a plan: the record the database keeps of each plan
// started (its start date, the passages read), and what it means on a
// given day: the day's reading, the days behind and ahead, the catch-up
// reading. Every plan keeps its own record, so switching plans loses
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "personal/LocalDates.h"
#include "personal/ReadingPlans.h"

namespace quillmere {

// One passage of one day read: day 1 .. the plan's days, part 0 .. the
// day's passages - 1.
struct PlanReading {
    int day = 0;
    int part = 0;
    std::string doneOn;  // "YYYY-MM-DD"
    friend bool operator==(const PlanReading&, const PlanReading&) = default;
};

// A plan started, as the database keeps it.
struct PlanRecord {
    std::int64_t id = 0;
    std::string uid;     // the record's lasting name, the same in every copy of the data
    std::string name;    // "bible-in-a-year", or the plan file's name
    std::string title;
    std::string source;  // a plan file's text; "" for a built-in plan
    std::string start;   // "YYYY-MM-DD"
    std::int64_t chosen = 0;    // when it was last started or switched to (seconds since 1970)
    std::int64_t modified = 0;  // the last change of the record or its readings
    std::vector<PlanReading> readings;
    friend bool operator==(const PlanRecord&, const PlanRecord&) = default;
};

// The plan a record follows: the built-in one, or its file's text read
// again; nothing when the text no longer reads.
std::optional<ReadingPlan> PlanOfRecord(const PlanRecord& record);

// The plan running: the record chosen last; nullptr when there is none.
const PlanRecord* RunningPlan(const std::vector<PlanRecord>& records);

struct PlanStatus {
    int days = 0;          // in the plan
    int today = 0;         // the day the date falls on: < 1 before the start, > days after the end
    int daysRead = 0;      // days with every passage read
    int behind = 0;        // days before today not wholly read
    int ahead = 0;         // days after today already wholly read
    std::vector<int> catchUp;  // the days behind, first first
    bool finished = false;     // every day read
};

PlanStatus StatusOf(const ReadingPlan& plan, const PlanRecord& record, Date today);

// Whether the part of the day, or every part of it, was read.
bool PartRead(const PlanRecord& record, int day, int part);
bool DayRead(const ReadingPlan& plan, const PlanRecord& record, int day);

// The day a reading page shows on the date: today's day, held to the
// plan's first and last.
int ShownDay(const PlanStatus& status);

}  // namespace quillmere
