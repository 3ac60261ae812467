// Plays charge the robot: once the tiles are pressable (and whenever a drop
// has finished and unlocked them), drags the wrong tiles it owes onto the
// charging spot, then the right tiles one by one, until the robot is full.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/robot/ChargeTheRobotScript.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The charge-the-robot bot.
class RobotBot final : public GameBot {
public:
    /// Frames between two drags.
    static constexpr int PauseFrames = 10;

    RobotBot(robot::ChargeTheRobotScript& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Right tiles fed, wrong drops and the victory.
    int progress() const override;

private:
    engine::Ref<robot::ChargeTheRobotScript> _game;
};

}  // namespace autoplay
