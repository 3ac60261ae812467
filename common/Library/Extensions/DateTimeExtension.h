// Conversions between date-times and Unix seconds. A date-time here is a
// point on the civil calendar with 100-nanosecond resolution and no time
// zone attached: the arithmetic is plain calendar arithmetic, with no
// conversion to or from UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string_view>

namespace Library::Extensions {

/// 100-nanosecond ticks.
using DateTimeTicks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
/// A calendar date and time with fractional seconds and no time zone.
using DateTime = std::chrono::time_point<std::chrono::system_clock, DateTimeTicks>;

}  // namespace Library::Extensions

namespace Library::Extensions::DateTimeExtension {

/// 1970-01-01 00:00:00, with no time zone attached.
inline constexpr DateTime epoch{};
/// The earliest representable date-time, 0001-01-01 00:00:00.
inline constexpr DateTime MinValue{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};
/// The latest representable date-time, 9999-12-31 23:59:59.9999999.
inline constexpr DateTime MaxValue{std::chrono::sys_days{std::chrono::year{10000} / 1 / 1} -
                                   DateTimeTicks{1}};

/// A date-time from calendar fields (seconds may carry a fraction).
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                      double second = 0);
/// (dateTime - epoch) in seconds, truncated toward zero.
int64_t ToUnixTime(DateTime dateTime);
/// epoch plus that many seconds. Throws std::out_of_range outside 0001-01-01
/// to 9999-12-31.
DateTime FromUnixTime(int64_t seconds);
/// Parses a signed 64-bit decimal (white space around it and a leading sign
/// allowed) and returns FromUnixTime of it. Text that does not parse gives
/// the default silently; a value outside the date range is logged as an
/// error and gives the default.
DateTime FromUnixTime(std::string_view text, DateTime defaultValue);

}  // namespace Library::Extensions::DateTimeExtension
