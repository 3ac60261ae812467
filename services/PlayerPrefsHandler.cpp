/*
 * Turns each sound switch into a preference key through one array and keeps it as an integer.
 * Writes through SetPrefValue are flushed at once, those through SetBool are not.
 */
#include "services/PlayerPrefsHandler.h"

#include "engine/core/Preferences.h"
#include "services/AppConstants.h"

const std::array<std::string, 2> PlayerPrefsHandler::attributes = {
    std::string(AppConstants::MusicPref), std::string(AppConstants::SoundsPref)};

const std::string& PlayerPrefsHandler::KeyOf(PrefsAttribute attribute) {
    // The enum value is the index, so PrefsAttribute must keep the order of the array above:
    // music, then sounds.
    return attributes[static_cast<size_t>(attribute)];
}

bool PlayerPrefsHandler::GetStatus(PrefsAttribute attribute) {
    const std::string& key = KeyOf(attribute);
    if (!HasKey(key)) SetPrefValue(attribute, true);
    // Only 1 counts as on; a stored 2 would read as off.
    return engine::Preferences::GetInt(key) == 1;
}

void PlayerPrefsHandler::SetPrefValue(PrefsAttribute attribute, bool status) {
    engine::Preferences::SetInt(KeyOf(attribute), status ? 1 : 0);
    engine::Preferences::Save();
}

bool PlayerPrefsHandler::HasKey(std::string_view key) {
    return engine::Preferences::HasKey(key);
}

void PlayerPrefsHandler::SetBool(std::string_view key, bool value) {
    engine::Preferences::SetInt(key, value ? 1 : 0);
}

bool PlayerPrefsHandler::GetBool(std::string_view key) {
    return engine::Preferences::GetInt(key, 0) == 1;
}
