// Plays the see-saw case-sorting game: once the letters can be pressed,
// drags each into a free cup of its case (the first one into the first free
// cup, which decides the sides). The wrong moves it owes come first: over
// empty space, and, once the sides are decided, into a cup of the other case.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/seesaw/SeeSawScript.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The see-saw game's bot.
class SeeSawBot final : public GameBot {
public:
    /// Frames a drag takes from the letter to the cup.
    static constexpr int MoveFrames = 18;
    /// Frames the bot waits after a drop, so the game has taken the release.
    static constexpr int SettleFrames = 3;

    SeeSawBot(SeeSawScript& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Letters placed plus wrong moves made.
    int progress() const override;

private:
    engine::Ref<SeeSawScript> _game;
};

}  // namespace autoplay
