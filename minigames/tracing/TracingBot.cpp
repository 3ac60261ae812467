/*
 * Plays a letter as a small state machine that advances once per Step and speaks to the game only
 * through simulated pointer input. Begin reads the current stroke from the handler, copies its
 * centre line into world space and presses; a line then goes through Hold, Move and Settle, a dot
 * through Release, and both end in Rest before Idle looks at the handler again. A stroke that was
 * not completed is therefore simply begun anew. _frames is shared by the phases as their
 * countdown, and all the variation comes from the bot's own seeded generator.
 */
#include "minigames/tracing/TracingBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace autoplay {
namespace {

engine::Vector2 ScreenOf(engine::Vector3 world) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return world.XY();
    return camera->WorldToScreenPoint(world).XY();
}

// The point at a distance along a polyline and the line's unit normal there.
void Walk(const std::vector<engine::Vector2>& line, float along, engine::Vector2& point,
          engine::Vector2& normal) {
    // Uses up whole segments until the rest of the distance fits in one. With segments of length 1
    // and 2, a distance of 1.5 leaves 0.5 for the second, a quarter of the way along it. The last
    // segment takes whatever is left, clamped to its end.
    for (size_t i = 1; i < line.size(); ++i) {
        const engine::Vector2 d = line[i] - line[i - 1];
        const float length = d.Magnitude();
        if (along <= length || i + 1 == line.size()) {
            const engine::Vector2 u = d.Normalized();
            point = line[i - 1] + u * std::clamp(along, 0.0f, length);
            normal = {-u.y, u.x};
            return;
        }
        along -= length;
    }
    // Reached only when the line has fewer than two points and so no direction.
    point = line.empty() ? engine::Vector2{} : line.front();
    normal = {0, 1};
}

}  // namespace

TracingBot::TracingBot(AlphabetPathHandler& handler, TracingBotStyle style)
    : GameBot(BotOptions{style.wrongMoves}), _handler(handler), _style(style), _rng(style.seed) {}

TracingBot::TracingBot(AlphabetPathHandler& handler, BotOptions options)
    : TracingBot(handler,
                 TracingBotStyle{.seed = static_cast<uint32_t>(engine::Random::Range(1, 1 << 30)),
                                 .wrongMoves = options.wrongMoves}) {}

void TracingBot::Step(BotInput& /*input*/) {
    Step();
}

// Each draw advances _rng, so adding, removing or reordering calls changes everything the same
// seed draws afterwards.
float TracingBot::Uniform(float lo, float hi) {
    return engine::Random::Uniform(_rng, lo, hi);
}

bool TracingBot::done() const {
    const AlphabetPathHandler* h = _handler.get();
    return !h || h->isComplete();
}

int TracingBot::progress() const {
    const AlphabetPathHandler* h = _handler.get();
    return h ? h->currentCount : 0;
}

void TracingBot::Press(engine::Vector3 world) {
    const engine::Vector2 screen = ScreenOf(world);
    engine::Input::SimulateMove(screen);
    engine::Input::SimulatePress(screen);
}

void TracingBot::MoveTo(engine::Vector3 world) {
    engine::Input::SimulateMove(ScreenOf(world));
}

void TracingBot::Release() {
    engine::Input::SimulateRelease();
}

void TracingBot::Begin() {
    AlphabetPathHandler& h = *_handler;
    _stroke = h.currentCount;
    // Returning leaves the phase at Idle, so the next Step tries again. This also covers the time
    // when the last stroke is done but the handler does not report completion yet.
    if (_stroke >= static_cast<int>(h.paths.size()) || !h.paths[_stroke]) return;
    engine::GameObject& path = *h.paths[_stroke];
    if (path.transform().childCount() < 3) return;
    const engine::Vector3 target = path.transform().GetChild(2).position();
    const std::string letter =
        h.transform().parent() ? h.transform().parent()->gameObject().name() : "";
    _line.clear();
    // Taken to world space once per attempt, so that _length, _along and the speeds are all in
    // world units whatever the letter's scale.
    if (_stroke < static_cast<int>(h.strokeLines.size()))
        for (engine::Vector2 p : h.strokeLines[_stroke])
            _line.push_back(path.transform().TransformPoint(engine::Vector3(p)).XY());
    if (_line.size() < 2) {  // the dot: a tap
        Press(target);
        _phase = Phase::Release;
        _frames = 2;
        Did("tap the dot of " + letter);
        return;
    }
    _length = 0;
    for (size_t i = 1; i < _line.size(); ++i)
        _length += engine::Vector2::Distance(_line[i - 1], _line[i]);
    _along = 0;
    _side = 0;
    _sideTarget = Uniform(-_style.wobble, _style.wobble);
    _speed = Uniform(_style.minSpeed, _style.maxSpeed);
    // Decided anew on each attempt at the first stroke, so the bot keeps straying there until the
    // owed wrong moves are made.
    _stray = _stroke == 0 && wrongMovesMade() < _style.wrongMoves;
    // A press near the point's centre, held past the tap-or-drag delay.
    Press({target.x + Uniform(-0.15f, 0.15f), target.y + Uniform(-0.15f, 0.15f), target.z});
    _phase = Phase::Hold;
    _frames = static_cast<int>(Uniform(9, 14));
    Did((_stray ? "stray off stroke " : "trace stroke ") + std::to_string(_stroke + 1) + " of " +
        letter);
}

void TracingBot::Step() {
    if (!_handler) return;
    // With no frame time to go by, a sixtieth of a second keeps the finger moving.
    const float dt = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 60;
    switch (_phase) {
        case Phase::Idle:
            if (!done()) Begin();
            break;
        case Phase::Hold:
            // Leaves _frames at 0, which Move needs: there a positive count means a pause.
            if (--_frames <= 0) _phase = Phase::Move;
            break;
        case Phase::Move: {
            if (_frames > 0) {  // a pause: the finger rests where it is
                --_frames;
                break;
            }
            if (Uniform(0, 1) < _style.pauseChance) {
                _frames = static_cast<int>(Uniform(6, 24));
                break;
            }
            // Uneven speed: a random walk between the slowest and the fastest.
            _speed = std::clamp(_speed + Uniform(-0.8f, 0.8f), _style.minSpeed, _style.maxSpeed);
            _along = std::min(_length, _along + _speed * dt);
            // Wobble: the sideways offset drifts towards a target that changes now and then.
            if (std::fabs(_side - _sideTarget) < 0.02f)
                _sideTarget = Uniform(-_style.wobble, _style.wobble);
            // At 60 frames a second the offset shifts by at most 0.02 per frame. It starts at 0
            // and its targets lie within the wobble, so it never goes past the wobble either way.
            _side += std::clamp(_sideTarget - _side, -1.2f * dt, 1.2f * dt);
            engine::Vector2 point, normal;
            Walk(_line, _along, point, normal);
            // On a stroke 6 units long the finger leaves the line at 3 units and jumps 3 units
            // sideways within one frame.
            if (_stray && _along >= _length / 2) {
                // The wrong move: off the band, sideways, and let go.
                MoveTo(engine::Vector3(point + normal * 3.0f));
                TakeWrongMove();
                _phase = Phase::Settle;
                _frames = 3;
                break;
            }
            const float side = _along >= _length ? 0.0f : _side;  // finish on the end
            MoveTo(engine::Vector3(point + normal * side));
            if (_along >= _length) {
                _phase = Phase::Settle;
                _frames = 2;
            }
            break;
        }
        // The finger stays where it is for a few steps, so its last move is seen before the
        // release.
        case Phase::Settle:
            if (--_frames <= 0) {
                Release();
                _phase = Phase::Rest;
                _frames = static_cast<int>(Uniform(8, 20));
            }
            break;
        case Phase::Release:
            // Begin set the count to 2, so the dot is let go on the second step after the press.
            if (--_frames <= 0) {
                Release();
                _phase = Phase::Rest;
                _frames = static_cast<int>(Uniform(8, 20));
            }
            break;
        case Phase::Rest:
            if (--_frames <= 0) _phase = Phase::Idle;
            break;
    }
}

}  // namespace autoplay
