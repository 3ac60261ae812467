// Plays the egg tapping game: once the eggs have rolled in, taps the blank
// eggs it owes as wrong moves, then each letter egg in turn, and waits for
// the birds to land.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/egg/Manager.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The egg game's bot.
class EggBot final : public GameBot {
public:
    /// Frames between two taps.
    static constexpr int PauseFrames = 12;

    EggBot(egg::Manager& manager, BotOptions options);
    void Step(BotInput& input) override;
    /// Shells, birds and scroll contacts so far.
    int progress() const override;

private:
    engine::Ref<egg::Manager> _manager;
};

}  // namespace autoplay
