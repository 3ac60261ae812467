/*
 * Reads tap options and plays them in time order, each as a press on one frame and a release on
 * the next.
 */
#include "app/ScriptedTaps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

bool ParseScriptedTap(const std::string& text, ScriptedTap& out) {
    const char* s = text.c_str();
    char* end = nullptr;
    double x = std::strtod(s, &end);
    if (end == s || *end != ',') return false;
    s = end + 1;
    double y = std::strtod(s, &end);
    if (end == s || *end != '@') return false;
    s = end + 1;
    double t = std::strtod(s, &end);
    if (end == s || *end != '\0') return false;
    // strtod also accepts inf and nan, hence the finite test; out stays untouched on failure.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(t) || x < 0 || y < 0 || t < 0)
        return false;
    out.pixels = {static_cast<float>(x), static_cast<float>(y)};
    out.atSeconds = t;
    return true;
}

ScriptedTaps::ScriptedTaps(std::vector<ScriptedTap> taps) : _taps(std::move(taps)) {
    std::stable_sort(_taps.begin(), _taps.end(), [](const ScriptedTap& a, const ScriptedTap& b) {
        return a.atSeconds < b.atSeconds;
    });
}

void ScriptedTaps::BeginFrame() {
    // The release comes first and ends the frame, so two taps set for the same time become press,
    // release, press, release over four frames.
    if (_pressed) {
        engine::Input::SimulateRelease();
        _pressed = false;
        return;
    }
    // The small margin lets a frame time that rounding left just below the asked time still count.
    if (_next >= _taps.size() || engine::Time::timeAsDouble() + 1e-9 < _taps[_next].atSeconds)
        return;
    const ScriptedTap& tap = _taps[_next++];
    // The engine's screen pixels have their origin bottom-left, y up.
    engine::Input::SimulatePress(
        {tap.pixels.x, static_cast<float>(engine::Screen::height()) - tap.pixels.y});
    _pressed = true;
}
