// Plays the boat picture game: once the pictures are draggable and at rest,
// drags the other pictures it owes onto the boat (wrong moves), then each
// correct picture onto the first free cargo spot.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/boat/BoatGame_GameManager.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The boat picture game's bot.
class BoatBot final : public GameBot {
public:
    /// Frames between two drags.
    static constexpr int PauseFrames = 10;

    BoatBot(boat::BoatGame_GameManager& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Pictures on the boat, wrong drops and the victory.
    int progress() const override;

private:
    engine::Ref<boat::BoatGame_GameManager> _game;
    int _placed = 0;
};

}  // namespace autoplay
