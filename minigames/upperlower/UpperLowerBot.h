// Plays the upper and lower sorting game: once the items can be pressed,
// drags each into the target that shows its letter form. The wrong moves it
// owes come first, taking turns: into the other target, then over empty space.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/shared/bots/GameBot.h"
#include "minigames/upperlower/SortUpperAndLowerScript.h"

namespace autoplay {

/// The upper and lower sorting game's bot.
class UpperLowerBot final : public GameBot {
public:
    /// Frames a drag takes from the item to the target.
    static constexpr int MoveFrames = 18;
    /// Frames the bot waits after a drop, so the game has taken the release.
    static constexpr int SettleFrames = 3;

    UpperLowerBot(SortUpperAndLowerScript& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Items sorted plus wrong moves made.
    int progress() const override;

private:
    engine::Ref<SortUpperAndLowerScript> _game;
};

}  // namespace autoplay
