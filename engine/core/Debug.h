// The engine's information and error log. Every entry is one line on
// standard error with its level shown ("[info] ...", "[warning] ...",
// "[error] ..."); a message with line breaks is written on one line with the
// breaks shown as "\n" so that one entry stays one line. Tests capture the
// entries with a LogCapture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Level of a log entry.
enum class LogLevel { Info, Warning, Error };

/// One captured log entry.
struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The log. Static operations only; main thread and background threads alike.
class Debug {
public:
    /// Writes an information entry.
    static void Log(std::string_view message);
    /// Writes a warning entry.
    static void LogWarning(std::string_view message);
    /// Writes an error entry.
    static void LogError(std::string_view message);
    /// Writes an entry at the given level.
    static void Write(LogLevel level, std::string_view message);
    /// Turns writing to standard error on or off (captures still see entries).
    static void SetEchoToStderr(bool on);
};

/// Collects every log entry written while it lives (nestable). For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// All entries captured so far, in order.
    std::vector<LogEntry> Entries() const;
    /// Number of entries at the level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    /// True if some entry (any level) contains the fragment.
    bool Contains(std::string_view fragment) const;
    /// Forgets the entries captured so far.
    void Clear();

private:
    friend class Debug;
    std::vector<LogEntry> _entries;
};

}  // namespace engine
