// Calendar dates of the reader's own days: a plan's start and the days a
// reading was done. Kept as plain day numbers of the civil calendar (no
// time of day, no time zone), stored as "YYYY-MM-DD" text, and taken from
// the local clock, so that a date never shifts by a zone or shows as the
// start of the clock's count.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

using Date = std::chrono::sys_days;

// "2026-01-31"; nothing for any other text or a day the calendar lacks.
std::optional<Date> ParseIsoDate(std::string_view text);
// The date as "YYYY-MM-DD".
std::string IsoDate(Date date);
// Today on the reader's local clock.
Date LocalToday();
// The local date of a time (seconds since 1970).
Date LocalDateOf(std::int64_t seconds);
// The date as the reader's system writes dates (the locale's date format,
// "12/31/2026", "31.12.2026"); "" for a date the system cannot write.
std::string DateForReader(Date date);

// Days from a to b (negative when b is earlier).
inline int DaysBetween(Date a, Date b) { return static_cast<int>((b - a).count()); }

}  // namespace quillmere
