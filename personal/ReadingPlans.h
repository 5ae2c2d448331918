// Reading plans: the days of a plan, each a list of passages. The built-in
// plans are made from the verse tables (their chapters shared out over the
// days by the verses they hold), a reader's own from a plan file of plain
// text: a title line, then one line a day of references separated by ";"
// ("Gen 1-2; Matt 1"); blank lines and lines starting with "#" are skipped.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "personal/Records.h"

namespace quillmere {

struct ReadingPlan {
    std::string name;   // "bible-in-a-year", or a plan file's name without its extension
    std::string title;  // "The Bible in a year"
    std::vector<std::vector<Passage>> days;
};

struct BuiltInPlanName {
    std::string_view name;
    std::string_view title;
};

// The built-in plans, in the order the plans page lists them.
std::span<const BuiltInPlanName> BuiltInPlans();
// A built-in plan by its name; nothing for another name. Made once.
const ReadingPlan* BuiltInPlan(std::string_view name);

// The longest plan a file may hold, in days, and the longest line.
inline constexpr std::size_t MaxPlanDays = 3660;
inline constexpr std::size_t MaxPlanLine = 4096;

// The plan of a plan file's text, named name. On bad lines nothing, and
// in errors one line for each ("line 4: \"Gen 51\" names no passage of
// the Bible"), the first few of them.
std::optional<ReadingPlan> ReadPlanText(std::string_view text, std::string_view name,
                                        std::vector<std::string>& errors);

// A plan's name for a plan file: its file name without folder and
// extension, lower case, letters, digits and "-" only ("M'Cheyne.txt" ->
// "mcheyne"); never a built-in plan's name.
std::string PlanNameOfFile(std::string_view path);

// A day's passages as one reference line: "Genesis 1-3;Matthew 1".
std::string DayText(const std::vector<Passage>& day);

}  // namespace quillmere
