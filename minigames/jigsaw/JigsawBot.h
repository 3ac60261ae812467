// Plays the jigsaw-car game: once the pieces can be pressed, drags each in
// turn onto its slot. The wrong moves it owes come first, taking turns
// between dropping a piece over empty space and dropping it onto a slot of
// the other pair.
#pragma once

#include "engine/core/Ref.h"
#include "minigames/jigsaw/JigsawPuzzleScript.h"
#include "minigames/shared/bots/GameBot.h"

namespace autoplay {

/// The jigsaw-car game's bot.
class JigsawBot final : public GameBot {
public:
    /// Frames a drag takes from the press point to the drop point.
    static constexpr int MoveFrames = 18;
    /// Frames the bot waits after a drop, so the game has taken the release.
    static constexpr int SettleFrames = 3;

    JigsawBot(JigsawPuzzleScript& game, BotOptions options);
    void Step(BotInput& input) override;
    /// Pieces placed plus wrong moves made.
    int progress() const override;

private:
    engine::Ref<JigsawPuzzleScript> _game;
};

}  // namespace autoplay
