/*
 * Reads drags from text and replays them as simulated pointer input, one step per frame. Drags are
 * sorted by start time, then BeginFrame presses, moves and releases them one after another, with
 * _next and _pressed carrying the state between frames. Points stay in top-left pixels until they
 * are sent.
 */
#include "app/ScriptedDrags.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace {
// The engine's screen pixels have their origin bottom-left, y up.
engine::Vector2 ToScreen(engine::Vector2 topLeftPixels) {
    // At a screen height of 720, y 100 becomes 620.
    return {topLeftPixels.x, static_cast<float>(engine::Screen::height()) - topLeftPixels.y};
}
}  // namespace

bool ParseScriptedDrag(const std::string& text, ScriptedDrag& out) {
    const char* s = text.c_str();
    // The last entry holds the default length, which survives when the text ends after the start
    // time.
    double v[6] = {0, 0, 0, 0, 0, ScriptedDrags::DragSeconds};
    for (int i = 0; i < 6; ++i) {
        char* end = nullptr;
        v[i] = std::strtod(s, &end);
        if (end == s || !std::isfinite(v[i]) || v[i] < 0) return false;
        // Commas between the points, '@' before the start, an optional '+' before the length.
        if (i < 3    ? *end != ','
            : i == 3 ? *end != '@'
            : i == 4 ? *end != '\0' && *end != '+'
                     : *end != '\0')
            return false;
        if (*end == '\0') break;
        s = end + 1;
    }
    // A length of zero would make BeginFrame divide by zero.
    if (v[5] <= 0 || v[5] > 3600) return false;
    out.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    out.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
    out.atSeconds = v[4];
    out.seconds = v[5];
    return true;
}

ScriptedDrags::ScriptedDrags(std::vector<ScriptedDrag> drags) : _drags(std::move(drags)) {
    // BeginFrame looks only at the drag at _next, so the order matters; drags with equal times
    // keep the order given.
    std::stable_sort(
        _drags.begin(), _drags.end(),
        [](const ScriptedDrag& a, const ScriptedDrag& b) { return a.atSeconds < b.atSeconds; });
}

void ScriptedDrags::BeginFrame() {
    const double now = engine::Time::timeAsDouble();
    if (_pressed) {
        const ScriptedDrag& d = _drags[_next];
        // Measured from the actual press, so a drag that had to wait still gets its full length.
        // Pressed at 2.0 with length 0.5, it is halfway at 2.25. The cap at 1 makes the last move
        // land exactly on the end point.
        const float t = static_cast<float>(std::min(1.0, (now - _startedAt) / d.seconds));
        engine::Input::SimulateMove(ToScreen(d.from + (d.to - d.from) * t));
        if (t >= 1) {
            engine::Input::SimulateRelease();
            _pressed = false;
            ++_next;
        }
        return;
    }
    // The small tolerance keeps rounding in the clock from delaying a press by a frame.
    if (_next >= _drags.size() || now + 1e-9 < _drags[_next].atSeconds) return;
    engine::Input::SimulatePress(ToScreen(_drags[_next].from));
    _pressed = true;
    _startedAt = now;
}
