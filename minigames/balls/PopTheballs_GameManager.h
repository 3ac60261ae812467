// The pop-the-balls manager: pops letter balls and runs the end check.
// Once all six letter balls have been shot and none tagged "Destroyable" is
// left, the nozzle stops shooting, the victory display plays and, 2 s
// later, the other balls pop one by one.
//
// A ball stops counting as "Destroyable" at the moment it pops (it is
// removed only 0.1 s later), so the end check after the last pop sees no
// letter ball left, however the check's wait and the removal line up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace balls {

class PopTheballs_Nozzle;
class PopTheballs_Loader;

/// The game manager of pop the balls.
class PopTheballs_GameManager final : public engine::ComponentOf<PopTheballs_GameManager> {
public:
    /// The tag a popped ball carries until it is removed.
    static constexpr const char* PoppedTag = "Untagged";

    /// The star burst template (set by the template builder).
    engine::Ref<engine::GameObject> spawnStar;
    /// Found on the first frame.
    engine::Ref<PopTheballs_Nozzle> nozzle;
    engine::Ref<PopTheballs_Loader> loader;

    PopTheballs_GameManager() = default;
    /// Copies the set-up, not the play.
    PopTheballs_GameManager(const PopTheballs_GameManager& o)
        : ComponentOf(o), spawnStar(o.spawnStar) {}

    /// Finds the nozzle, the loader and the mascot.
    void Start() override;

    /// Pops a ball: "poptheball_pop" with the letter's name, a scale punch,
    /// a star; the ball stops counting as a letter ball now and is removed
    /// 0.1 s later.
    void DestroyProcess(engine::GameObject* ball);
    /// The end check (a timed routine, started on the nozzle).
    engine::Routine PlayAgainProcess();
    /// The mascot's droop at a wrong tap (nothing when the game has no mascot).
    void ShowWrong();

    /// Balls popped by taps.
    int popped() const { return _popped; }
    /// True once the victory has started.
    bool victoryStarted() const { return _victoryStarted; }
    /// Times the completion routine was started (0 or 1).
    int completionsStarted() const { return _completions; }

private:
    engine::Ref<engine::GameObject> _mascot;
    bool _victoryStarted = false;
    int _popped = 0;
    int _completions = 0;
};

}  // namespace balls
