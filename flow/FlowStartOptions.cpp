/*
 * Checks and capitalises a requested letter and keeps the start-up settings in static strings.
 */
#include "flow/FlowStartOptions.h"

#include <utility>

std::optional<std::string> FlowStartOptions::NormalizeLetter(std::string_view text) {
    if (text.size() != 1) return std::nullopt;
    char c = text[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return std::nullopt;
    return std::string(1, c);
}

std::string FlowStartOptions::TakeGame() {
    // Leaves an empty string behind, so a second call returns no game.
    return std::exchange(game, std::string());
}

void FlowStartOptions::Reset() {
    startLetter.clear();
    game.clear();
    debugGrid = false;
}
