// The two persistent sound switches, stored in the engine's preferences as
// 32-bit integers (1 on, 0 off) under "music" and "sounds". A switch never
// written reads as on, and that default is written and flushed on first read.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/PrefsAttribute.h"

/// Reads and writes the sound preferences. Static operations only; main thread.
class PlayerPrefsHandler {
public:
    /// Preference key of each attribute, indexed by PrefsAttribute.
    static const std::array<std::string, 2> attributes;

    /// The key of an attribute ("music" or "sounds").
    static const std::string& KeyOf(PrefsAttribute attribute);
    /// Whether the switch is on; a missing key is first stored as on (and flushed).
    static bool GetStatus(PrefsAttribute attribute);
    /// Stores the switch (1 or 0) and flushes the preferences to disk at once.
    static void SetPrefValue(PrefsAttribute attribute, bool status);
    /// Whether the key holds a value.
    static bool HasKey(std::string_view key);
    /// Stores 1 or 0 under any key, without flushing.
    static void SetBool(std::string_view key, bool value);
    /// True when the key holds the integer 1; a missing key reads as false.
    static bool GetBool(std::string_view key);
};
