/*
 * Converts between Date day counts and the program's text forms and clocks. It parses and writes
 * strict "YYYY-MM-DD" text, writes dates in the reader's locale format, and finds the local
 * calendar day of a time. Dates pass through std::chrono::year_month_day for the calendar checks
 * and through std::tm for the C library's local time and formatting.
 */
#include "personal/LocalDates.h"

#include <clocale>
#include <cstdio>
#include <ctime>

namespace quillmere {

namespace {

// True for empty text as well, so callers fix the lengths first.
bool Digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::optional<Date> ParseIsoDate(std::string_view text) {
    // Only the exact shape passes, so "2026-1-31" and "2026-01-31T00" are refused before any digit
    // is read.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!Digits(y) || !Digits(m) || !Digits(d)) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{Number(y)},
                                           std::chrono::month{static_cast<unsigned>(Number(m))},
                                           std::chrono::day{static_cast<unsigned>(Number(d))}};
    // ok() refuses a day the month lacks, such as "2026-02-30", and year 0 is refused as well.
    if (!date.ok() || Number(y) < 1) return std::nullopt;
    return Date(date);
}

std::string IsoDate(Date date) {
    const std::chrono::year_month_day ymd(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

Date LocalToday() { return LocalDateOf(static_cast<std::int64_t>(std::time(nullptr))); }

std::string DateForReader(Date date) {
    const std::chrono::year_month_day ymd(date);
    std::tm t{};
    t.tm_year = static_cast<int>(ymd.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    // Weekday and daylight-saving fields are set so the tm is complete for whatever fields the
    // locale's format reads.
    t.tm_wday = static_cast<int>(std::chrono::weekday(date).c_encoding());
    t.tm_isdst = -1;
    // The reader's format, taken from the environment the first time a date
    // is shown: reading the locale files costs every start that shows none.
    static const bool readersFormat = std::setlocale(LC_TIME, "") != nullptr;
    (void)readersFormat;
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, which gives "".
    const std::size_t n = std::strftime(text, sizeof text, "%x", &t);
    return std::string(text, n);
}

// Takes the calendar day after the system's time zone and daylight saving are applied.
Date LocalDateOf(std::int64_t seconds) {
    const std::time_t now = static_cast<std::time_t>(seconds);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return Date(std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                            std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                            std::chrono::day{static_cast<unsigned>(local.tm_mday)}});
}

}  // namespace quillmere
