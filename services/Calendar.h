// Days of the device's local calendar, for what a parent reads by the day:
// when a letter was last played, play time per day, the daily play-time
// limit. Only these read the wall clock; everything that waits or animates
// runs on game time. Tests pin the day.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

/// The local calendar. Static operations only; main thread.
class Calendar {
public:
    /// One day of the calendar.
    using Day = std::chrono::sys_days;

    Calendar() = delete;

    /// Today on the device's local clock (or the pinned day).
    static Day Today();
    /// Makes Today() return this day until unpinned (tests; nothing: the clock again).
    static void Pin(std::optional<Day> day);

    /// The day as "YYYY-MM-DD".
    static std::string Format(Day day);
    /// A "YYYY-MM-DD" text as a day; nothing when it is not a real date.
    static std::optional<Day> Parse(std::string_view text);
    /// Short English name of the day's weekday ("Mon" .. "Sun").
    static std::string WeekdayName(Day day);
    /// A parent's reading of how long ago the day was: "today", "yesterday",
    /// "3 days ago", "2 weeks ago", or the date for anything older.
    static std::string HowLongAgo(Day day, Day today);
};
