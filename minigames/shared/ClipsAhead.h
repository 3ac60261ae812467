// The clips a game plays (its instruction, effects and victory sound),
// decoded on the background thread as soon as the game is instantiated, so
// that their first play costs the main thread nothing. The template builder puts one on
// each game's root.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace minigames {

/// Decodes the game's clips ahead when the game is made.
class ClipsAhead final : public engine::ComponentOf<ClipsAhead> {
public:
    /// The clips to decode ahead (set by the template builder; null entries are left out).
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    /// Starts the decodes (nothing for clips decoded or being decoded already).
    void Awake() override;
};

}  // namespace minigames
