// Taps given on the command line (--tap X,Y@SECONDS), played through the
// real input path at their game times. They make screenshots of any screen
// reproducible from the command line, e.g. the selection screen after the
// play button has been pressed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

/// One tap: where (pixels from the top-left corner, as in a screenshot) and when.
struct ScriptedTap {
    engine::Vector2 pixels;
    double atSeconds = 0;
};

/// Parses "X,Y@SECONDS"; false for anything else.
bool ParseScriptedTap(const std::string& text, ScriptedTap& out);

/// Presses at each tap's time and releases on the next frame.
class ScriptedTaps final : public engine::EngineModule {
public:
    explicit ScriptedTaps(std::vector<ScriptedTap> taps);
    void BeginFrame() override;
    /// Before the input module reads this frame's simulated input.
    int Order() const override { return -200; }

private:
    std::vector<ScriptedTap> _taps;
    size_t _next = 0;
    bool _pressed = false;
};
