// The pop-the-balls nozzle: rises into view, shoots ten balls upward one
// after another (six with the letter, four with letters close to it in the
// alphabet), then speaks the instruction, sinks away and shows the tutorial
// hand on the first letter ball, following it while it flies. Every tap on
// a ball comes here (BallClicked).
//
// Timeline: rise to nozzleMovePosition over 1 s -> 2 s -> "poptheball_popall"
// and a ball every 0.2 s -> instruction, the nozzle sinks to y -10 over 3 s,
// the hand -> taps -> end check after every right tap (and after every wrong
// tap once a right ball was popped) -> the win stops the shooting (Stop).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace balls {

class PopTheballs_GameManager;

/// The tag of a ball that carries the current letter.
inline constexpr const char* DestroyableTag = "Destroyable";
/// The tag of any other ball.
inline constexpr const char* UndestroyableTag = "Undestroyable";

/// The nozzle: spawns the balls and takes the taps.
class PopTheballs_Nozzle final : public engine::ComponentOf<PopTheballs_Nozzle> {
public:
    /// Balls shot per game.
    static constexpr int BallCount = 10;
    /// Balls that carry the current letter (the first ones shot).
    static constexpr int LetterBallCount = 6;

    /// The three ball looks (set by the template builder).
    std::vector<engine::Ref<engine::GameObject>> ballPrefabs;
    /// Upward launch speed, world units per second.
    float verticalSpeed = 50.0f;
    /// Sideways launch speed of the latest ball (drawn for every ball).
    float horizontalSpeed = 3.0f;
    /// The y the nozzle rises to.
    float nozzleMovePosition = -4.8f;

    /// Every ball spawned, in spawning order.
    std::vector<engine::Ref<engine::GameObject>> _allBalls;
    /// The game manager (found on the first frame).
    engine::Ref<PopTheballs_GameManager> manager;
    /// First character of CurrentLetter, in the slot's case.
    char currentLetter = '\0';
    /// True once a letter ball has been popped: wrong taps then also run the end check.
    bool isReadyCall = false;
    /// Tutorial hand key; negative until the hand is shown.
    int _instructionKey = -1;
    /// The first letter ball, target of the hand.
    engine::Ref<engine::GameObject> _ball;

    PopTheballs_Nozzle() = default;
    /// Copies the set-up, not the play.
    PopTheballs_Nozzle(const PopTheballs_Nozzle& o)
        : ComponentOf(o),
          ballPrefabs(o.ballPrefabs),
          verticalSpeed(o.verticalSpeed),
          horizontalSpeed(o.horizontalSpeed),
          nozzleMovePosition(o.nozzleMovePosition) {}

    /// Takes the letter and the manager, rises, starts the spawning.
    void Start() override;
    /// Moves the tutorial hand onto its flying ball.
    void Update() override;

    /// A tap on a ball: pops it when the ball under the finger carries the
    /// letter, else "try_again" and a shake.
    void BallClicked(engine::GameObject* ball);
    /// The live ball under the world point that is drawn on top (null when
    /// none is there).
    engine::GameObject* BallAt(engine::Vector2 worldPoint) const;
    /// The game is won: no more balls are shot, no instruction or hand
    /// follows, and the nozzle sinks away.
    void Stop();
    /// True once all the letter balls have been shot.
    bool letterBallsOut() const { return _letterBallsOut >= LetterBallCount; }
    /// True once Stop was called.
    bool stopped() const { return _stopped; }

    /// Sorting orders a ball's pictures move up by per ball shot, so that
    /// each ball (its label included) is drawn wholly over the earlier ones.
    static constexpr int OrderStepPerBall = 3;

    /// A distractor for the small letter: a small letter within five places
    /// of it ("a" ... "f" for the first five letters), never the letter
    /// itself, never "b" for "d" nor "d" for "b", never one already in used.
    /// The pick is added to used. Returns '\0' when none is left.
    static char DistractorLetter(char small, std::vector<char>& used);

    /// The labels shot so far, in spawning order.
    const std::vector<std::string>& labels() const { return _labels; }
    /// True once the tenth ball is out and the instruction has started.
    bool instructionShown() const { return _instructionShown; }
    /// The tutorial hand's object while it is shown.
    engine::GameObject* hand() const { return _hand.get(); }

private:
    engine::Routine Spawning();
    std::string LabelFor(int i);

    std::vector<char> _usedDistractors;
    std::vector<std::string> _labels;
    engine::Ref<engine::GameObject> _hand;
    bool _instructionShown = false;
    engine::RoutineHandle _spawning;
    int _letterBallsOut = 0;
    bool _stopped = false;
};

}  // namespace balls
