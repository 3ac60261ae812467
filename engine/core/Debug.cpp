/*
 * Every write goes through one process-wide lock: the message is copied into each registered
 * LogCapture, then printed to standard error if the echo is on. A capture registers its own
 * address when built and removes it when destroyed, so it sees the entries in between. The lock is
 * not recursive, so code that holds it must not log or call a capture's methods.
 */
#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
// Built on first use, so a log call during another file's static initialization finds a ready
// list. Use it only under LogMutex.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echo = true;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string OneLine(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (char c : message) {
        // A message "a\r\nb" comes out as a\nb with a visible backslash and n: the carriage return
        // is dropped.
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Debug::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    // Captures keep the raw text, line breaks included; only the echoed copy is flattened.
    for (LogCapture* c : Captures()) c->_entries.push_back({level, std::string(message)});
    if (g_echo) {
        std::string line = OneLine(message);
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    }
}

void Debug::SetEchoToStderr(bool on) {
    std::lock_guard lock(LogMutex());
    g_echo = on;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(LogMutex());
    return _entries;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        // An empty fragment is found in every string, so Count(level) alone counts all entries of
        // that level.
        return e.level == level && e.message.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(LogMutex());
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.message.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(LogMutex());
    _entries.clear();
}

}  // namespace engine
