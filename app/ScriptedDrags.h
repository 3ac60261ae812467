// Drags given on the command line (--drag X1,Y1,X2,Y2@SECONDS), played
// through the real input path: the primary pointer is pressed at the start
// point at that game time, moved in a straight line to the end point over
// half a second (one step per frame), and released there. Screenshots of
// painting or dragging are reproducible from the command line this way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

/// One drag: from and to (pixels from the top-left corner) and when it starts.
struct ScriptedDrag {
    engine::Vector2 from, to;
    double atSeconds = 0;
    double seconds = 0.5;  ///< from press to release
};

/// Parses "X1,Y1,X2,Y2@SECONDS" or "X1,Y1,X2,Y2@SECONDS+LENGTH" (the drag's
/// length in seconds, 0.5 when not given); false for anything else.
bool ParseScriptedDrag(const std::string& text, ScriptedDrag& out);

/// Plays the drags in time order (a drag starting while another runs waits for it).
class ScriptedDrags final : public engine::EngineModule {
public:
    /// Game seconds from press to release when the drag does not say.
    static constexpr double DragSeconds = 0.5;
    explicit ScriptedDrags(std::vector<ScriptedDrag> drags);
    void BeginFrame() override;
    /// Before the input module reads this frame's simulated input.
    int Order() const override { return -199; }

private:
    std::vector<ScriptedDrag> _drags;
    size_t _next = 0;
    bool _pressed = false;
    double _startedAt = 0;
};
