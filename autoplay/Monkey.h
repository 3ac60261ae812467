// A child banging on the screen: random taps, long presses and drags at
// random screen points, from a seeded generator of its own (a run with the
// same seed makes the same gestures). It keeps to the screen it started
// on: it never presses the buttons that leave a screen (objects named in
// keepOut) and, should the screen change anyway, it taps the new screen's
// back button until the first one is open again.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "minigames/shared/bots/BotInput.h"

namespace autoplay {

/// Random gestures for the soak and robustness runs.
class Monkey {
public:
    /// Buttons the monkey leaves alone: those that switch screens.
    static std::vector<std::string> DefaultKeepOut() { return {"PlayButton", "BackButton"}; }

    explicit Monkey(unsigned seed, std::vector<std::string> keepOut = DefaultKeepOut());

    /// Called on every frame on which the finger is free: queues one gesture.
    void Step(BotInput& input);

    /// Gestures made so far.
    int gestures() const { return _gestures; }
    /// The last gesture ("tap 310,544", "drag 10,20 to 300,400").
    const std::string& lastAction() const { return _lastAction; }

private:
    float Uniform(float from, float to);
    engine::Vector2 RandomPoint();
    bool InKeepOut(engine::Vector2 point) const;

    std::mt19937 _random;
    std::vector<std::string> _keepOut;
    std::string _homeScene;
    int _gestures = 0;
    std::string _lastAction = "none yet";
};

}  // namespace autoplay
