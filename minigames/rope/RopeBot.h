// Plays rope letters: once every letter hangs on its rope, drags the wrong
// moves it owes (a capital onto the small cloud), then each letter onto its
// cloud until the game is won.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/rope/RopeABC_GameManager.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The rope letters bot.
class RopeBot final : public GameBot {
public:
    /// Frames between two drags.
    static constexpr int PauseFrames = 10;

    RopeBot(rope::RopeABC_GameManager& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Right and wrong drops.
    int progress() const override;

private:
    engine::Ref<rope::RopeABC_GameManager> _game;
    int _progress = 0;
};

}  // namespace autoplay
