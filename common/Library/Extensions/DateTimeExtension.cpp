#include "common/Library/Extensions/DateTimeExtension.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"

namespace Library::Extensions::DateTimeExtension {
namespace {

constexpr int64_t MinSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(MinValue.time_since_epoch()).count();
constexpr int64_t MaxSeconds =
    std::chrono::floor<std::chrono::seconds>(MaxValue.time_since_epoch()).count();

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A signed 64-bit decimal with optional surrounding white space and sign;
// nothing else is accepted (no inner spaces, no digits separators).
std::optional<int64_t> ParseInt64(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    if (b == e) return std::nullopt;
    bool negative = false;
    if (text[b] == '+' || text[b] == '-') {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits.
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        int digit = c - '0';
        if (value < (std::numeric_limits<int64_t>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<int64_t>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

}  // namespace

DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute, double second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{month} /
                        std::chrono::day{day}};
    const auto ticks = round<DateTimeTicks>(duration<double>(second));
    return DateTime{date} + hours{hour} + minutes{minute} + ticks;
}

int64_t ToUnixTime(DateTime dateTime) {
    // Integer division truncates toward zero, exactly what truncating the
    // fractional seconds would give, without the rounding of a double.
    return (dateTime - epoch).count() / DateTimeTicks::period::den;
}

DateTime FromUnixTime(int64_t seconds) {
    if (seconds < MinSeconds || seconds > MaxSeconds) {
        throw std::out_of_range("FromUnixTime: " + std::to_string(seconds) +
                                " seconds lies outside the dates 0001-01-01 to 9999-12-31");
    }
    return epoch + std::chrono::seconds{seconds};
}

DateTime FromUnixTime(std::string_view text, DateTime defaultValue) {
    std::optional<int64_t> seconds = ParseInt64(text);
    if (!seconds) return defaultValue;
    try {
        return FromUnixTime(*seconds);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return defaultValue;
    }
}

}  // namespace Library::Extensions::DateTimeExtension
