// The base of the bots: one bot per mini-game plays one live game through
// BotInput. The driver calls Step() on every frame on which the finger is
// free; the bot looks at the game (its manager and pieces), queues the
// next gesture and says what it did. A bot may first make some wrong moves
// (options.wrongMoves) where its game has them.
#pragma once

#include <string>

#include "minigames/shared/bots/BotInput.h"

namespace autoplay {

/// How a bot plays.
struct BotOptions {
    int wrongMoves = 0;  ///< wrong moves to make before the right ones (where the game has any)
};

/// One bot playing one live game.
class GameBot {
public:
    explicit GameBot(BotOptions options) : _options(options) {}
    virtual ~GameBot() = default;
    GameBot(const GameBot&) = delete;
    GameBot& operator=(const GameBot&) = delete;

    /// Called on every frame on which the finger is free; may queue gestures.
    virtual void Step(BotInput& input) = 0;
    /// A number that grows whenever the game moves on (a counter, a piece
    /// placed); the driver fails the run when it stands still too long.
    virtual int progress() const = 0;

    /// What the bot did last ("tap egg 3 (letter A)").
    const std::string& lastAction() const { return _lastAction; }
    /// Wrong moves made so far.
    int wrongMovesMade() const { return _wrongMade; }

protected:
    /// Records the action for the driver's messages.
    void Did(std::string action) { _lastAction = std::move(action); }
    /// True while the bot still owes wrong moves; counts one when taken.
    bool TakeWrongMove() {
        if (_wrongMade >= _options.wrongMoves) return false;
        ++_wrongMade;
        return true;
    }
    const BotOptions& options() const { return _options; }

private:
    BotOptions _options;
    std::string _lastAction = "none yet";
    int _wrongMade = 0;
};

}  // namespace autoplay
