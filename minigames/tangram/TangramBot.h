// Plays the tangram letter game: once a batch's pieces can be pressed,
// drags one on the screen onto a free slot of its shape. The wrong moves it
// owes come first, taking turns: onto a free slot of another shape (when
// there is one), then over empty space.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/shared/bots/GameBot.h"
#include "minigames/tangram/TangramScript.h"

namespace autoplay {

/// The tangram game's bot.
class TangramBot final : public GameBot {
public:
    /// Frames a drag takes from the piece to the slot.
    static constexpr int MoveFrames = 18;
    /// Frames the bot waits after a drop, so the game has taken the release.
    static constexpr int SettleFrames = 3;

    TangramBot(TangramScript& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Pieces placed plus wrong moves made.
    int progress() const override;

private:
    engine::Ref<TangramScript> _game;
};

}  // namespace autoplay
