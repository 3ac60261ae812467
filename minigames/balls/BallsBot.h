// Plays pop the balls: once the nozzle has shot every ball, taps the
// distractor balls it owes as wrong moves, then each letter ball in turn.
// It aims a little ahead of the flying ball, and only where no other ball
// overlaps, so that the finger's press and release both land on it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "minigames/balls/PopTheballs_GameManager.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The pop-the-balls bot.
class BallsBot final : public GameBot {
public:
    /// Frames between two taps.
    static constexpr int PauseFrames = 12;

    BallsBot(balls::PopTheballs_GameManager& manager, BotOptions options);
    void Step(BotInput& input) override;
    /// Balls popped, plus one once the victory has started.
    int progress() const override;

private:
    // Taps the first ball with the tag that can be hit cleanly; false when none.
    bool TapBall(BotInput& input, const char* tag, const char* what);

    engine::Ref<balls::PopTheballs_GameManager> _manager;
};

}  // namespace autoplay
