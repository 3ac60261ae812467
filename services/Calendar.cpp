/*
 * Turns the device's local date into a plain day number, and day numbers into text and back.
 * Today() reads the clock unless a day is pinned; the other functions work on the days given to
 * them, so differences count calendar dates, not spans of 24 hours. Format and Parse share one
 * layout.
 */
#include "services/Calendar.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

std::optional<Calendar::Day>& Pinned() {
    static std::optional<Calendar::Day> day;
    return day;
}

}  // namespace

Calendar::Day Calendar::Today() {
    if (Pinned()) return *Pinned();
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0: 124 and 1 become February 2024.
    const std::chrono::year_month_day date{
        std::chrono::year{local.tm_year + 1900},
        std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    return Day{date};
}

void Calendar::Pin(std::optional<Day> day) {
    Pinned() = day;
}

std::string Calendar::Format(Day day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<Calendar::Day> Calendar::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // from_chars accepts a minus sign, so without this check "-024-05-01" would pass as the year
    // -24.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](size_t from, size_t length, int& out) {
        const char* begin = text.data() + from;
        auto [end, ec] = std::from_chars(begin, begin + length, out);
        return ec == std::errc() && end == begin + length;
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d)) return std::nullopt;
    if (m < 1 || d < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y},
                                           std::chrono::month{static_cast<unsigned>(m)},
                                           std::chrono::day{static_cast<unsigned>(d)}};
    // Catches days a month lacks: 2023-02-29 is refused, 2024-02-29 is accepted.
    if (!date.ok()) return std::nullopt;
    return Day{date};
}

std::string Calendar::WeekdayName(Day day) {
    static constexpr const char* Names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return Names[std::chrono::weekday{day}.c_encoding()];
}

std::string Calendar::HowLongAgo(Day day, Day today) {
    const int days = static_cast<int>((today - day).count());
    // A day after today, as when the clock was set back, also reads "today".
    if (days <= 0) return "today";
    if (days == 1) return "yesterday";
    if (days < 14) return std::to_string(days) + " days ago";
    // Whole weeks, rounded down: 20 days give "2 weeks ago". Starting at 14 days avoids a singular
    // form.
    if (days < 60) return std::to_string(days / 7) + " weeks ago";
    return Format(day);
}
