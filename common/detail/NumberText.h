// Internal: numbers in their shortest round-trip text form ("1000", "0.5",
// "1.7777778"), as log lines show them.
#pragma once

#include <charconv>
#include <string>

namespace common_detail {

/// The shortest text that reads back as the same float.
inline std::string NumberText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace common_detail
