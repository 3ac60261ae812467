/*
 * Makes one random gesture per Step and queues it on the BotInput, drawing everything from one
 * seeded generator. The scene of the first Step becomes home; in another scene a tap on the back
 * button is tried before random gestures. Because the draws form a single sequence, adding,
 * removing or reordering one shifts the gestures after it for a given seed.
 */
#include "autoplay/Monkey.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"

namespace autoplay {
namespace {

std::string Point(engine::Vector2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f,%.0f", p.x, p.y);
    return text;
}

}  // namespace

Monkey::Monkey(unsigned seed, std::vector<std::string> keepOut)
    : _random(seed), _keepOut(std::move(keepOut)) {}

float Monkey::Uniform(float from, float to) {
    return engine::Random::Uniform(_random, from, to);
}

engine::Vector2 Monkey::RandomPoint() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::Vector2 p{};
    // A few draws to find a point clear of the buttons that leave the
    // screen; the keep-out is small, so this nearly always succeeds.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Braces evaluate left to right, so x is drawn before y; that fixed order is part of what
        // makes a seed repeatable.
        p = {Uniform(0, w - 1), Uniform(0, h - 1)};
        if (!InKeepOut(p)) return p;
    }
    return {w / 2, 2};  // the bottom edge: nothing there leaves a screen
}

bool Monkey::InKeepOut(engine::Vector2 point) const {
    for (const std::string& name : _keepOut) {
        engine::GameObject* go = engine::GameObject::Find(name);
        engine::Rect r;
        // A button that is not in this scene, or has no screen rectangle, keeps nothing out.
        if (!go || !BotInput::ScreenRectOf(*go, r)) continue;
        // A margin round the button: a press that slides onto it counts too.
        if (point.x >= r.x - 20 && point.x <= r.x + r.width + 20 && point.y >= r.y - 20 &&
            point.y <= r.y + r.height + 20)
            return true;
    }
    return false;
}

void Monkey::Step(BotInput& input) {
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (_homeScene.empty()) _homeScene = scene;
    ++_gestures;
    if (scene != _homeScene) {
        // Back to the screen under test, by its back button.
        engine::GameObject* back = engine::GameObject::Find("BackButton");
        engine::Rect r;
        // With no usable back button this falls through to the random gestures below.
        if (back && BotInput::ScreenRectOf(*back, r)) {
            input.TapScreen({r.x + r.width / 2, r.y + r.height / 2});
            input.Wait(60);
            _lastAction = "tap BackButton (back to " + _homeScene + ")";
            return;
        }
    }
    // Draws 0 to 3 tap, 4 and 5 press long, 6 to 8 drag, and the rest only wait.
    const int kind = static_cast<int>(engine::Random::Below(_random, 10));
    // Drawn even when the gesture turns out to be a wait, which therefore uses up draws for a
    // point as well.
    const engine::Vector2 at = RandomPoint();
    if (kind < 4) {
        input.TapScreen(at, 1 + static_cast<int>(engine::Random::Below(_random, 4)));
        _lastAction = "tap " + Point(at);
    } else if (kind < 6) {
        const int hold = 10 + static_cast<int>(engine::Random::Below(_random, 81));
        input.TapScreen(at, hold);
        _lastAction = "long press " + Point(at);
    } else if (kind < 9) {
        const engine::Vector2 to = RandomPoint();
        input.DragScreen(at, to, 3 + static_cast<int>(engine::Random::Below(_random, 38)),
                         static_cast<int>(engine::Random::Below(_random, 13)));
        _lastAction = "drag " + Point(at) + " to " + Point(to);
    } else {
        input.Wait(5 + static_cast<int>(engine::Random::Below(_random, 36)));
        _lastAction = "wait";
    }
    input.Wait(static_cast<int>(engine::Random::Below(_random, 7)));
}

}  // namespace autoplay
