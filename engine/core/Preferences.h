// Persistent key-value preferences (ints, floats, strings) in one file of the
// persistent-data folder ("preferences.json").
//
// Every Save is atomic and durable: the file is written beside the real one
// under a temporary name of its own (two copies of the game saving at once
// never share one), flushed to the disk, renamed over it and the
// folder flushed, so a crash or power loss mid-save leaves the old file or
// the new one. A damaged or unreadable file gives empty preferences and one
// error line; it is moved aside (".damaged-<time>", numbered when that name
// is taken) for inspection instead of being overwritten by the next save.
// A single value the file cannot hold (a float beyond the float range, a
// whole number beyond 32 bits, a number beyond any range such as 1e400) is
// refused on load with an error line, the other values kept; SetFloat
// refuses infinities and NaN. Only a regular file is read, without blocking,
// so a FIFO or a folder in its place cannot hang the start.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The game's preferences. Main thread only.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    /// Stores a float; a value that is not finite is refused (error line, nothing stored).
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the preferences to disk now (atomic). Returns false on failure (logged).
    static bool Save();
    /// Keeps the settings of this run in memory only: Save writes nothing and
    /// returns false (the caller has said why, e.g. no data folder).
    static void KeepInMemoryOnly();
    /// Forgets the loaded values and reads the file again from the persistent-data folder.
    static void Reload();
    /// Full path of the preferences file.
    static std::string FilePath();
};

}  // namespace engine
