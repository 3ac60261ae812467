// The log writer of the services layer. Every line carries the prefix
// "Plugin Manager: " and is written at information level, and only while a
// facade exists with its showLog switch set.
#pragma once

#include <string_view>

/// Services-layer log lines.
class Log {
public:
    /// The prefix of every line.
    static constexpr std::string_view Prefix = "Plugin Manager: ";

    /// Writes "Plugin Manager: " + msg at information level when the facade's
    /// showLog is set; nothing without a facade.
    static void Print(std::string_view msg);
    /// The same line for a failure: same prefix, same information level.
    static void PrintError(std::string_view msg);
};
