// The see-saw case-sorting game: the purple dinosaur walks in beside a
// see-saw whose beam carries cups on its left and right halves. Copies of the
// current letter stand around, half as capitals and half as small letters,
// in shuffled places; the child drags each into a cup. The first letter may
// go into any cup and decides the sorting: its side takes its case, the other
// side the other case (the cups are renamed after the case they take). After
// every placed letter the beam tilts towards the side that holds more. When
// all letters are in, the mascot jumps and the victory follows.
//
// Template layout: every child of the letter group is a letter with a 2D
// collider and a DragDropHandler; its child 0 is a world-space canvas (whose
// sorting order the game changes), and that canvas's child 0 the label. The
// group holds an even number of letters and stays at the world origin,
// unrotated and unscaled (a letter's local position is its world position).
// The cups are the children of `cups` but the last, split evenly between the
// two sides, each with a 2D collider.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

/// The see-saw case-sorting mini-game.
class SeeSawScript final : public engine::ComponentOf<SeeSawScript> {
public:
    /// Mascot state once it has walked in.
    static inline const std::string idleAnim = "Pimo_Dino_Purpal_ABC_Idle";
    /// Mascot state on every accepted drop (returns to idle by itself).
    static inline const std::string happyAnim = "Pimo_Dino_Purpal_ABC_Happy";
    /// Mascot state when the last letter is in.
    static inline const std::string jumpingAnim = "Pimo_Dino_Purpal_ABC_jumping";
    /// The two states of a wrong drop, one picked at random (both return to idle).
    static inline const std::string wrongAnim1 = "Pimo_Dino_Purpal_ABC_Wrong";
    static inline const std::string wrongAnim2 = "Pimo_Dino_Purpal_ABC_Wrong2";

    /// Canvas order of a letter while dragged, after a wrong drop, and once placed.
    static constexpr int DragOrder = 100;
    static constexpr int ReturnedOrder = 50;
    static constexpr int PlacedOrder = -10;

    // --- set by the template builder ---
    /// The mascot, moved along x at entry.
    engine::Ref<engine::GameObject> dino;
    /// The see-saw beam, rotated about z.
    engine::Ref<engine::GameObject> rod;
    /// Holds the cups as children; its last child is not a cup.
    engine::Ref<engine::GameObject> cups;
    /// World x at which the mascot stops.
    float dinoPos = 0;
    /// The template of the letter group.
    engine::Ref<engine::GameObject> allAlphabets;
    /// Star burst.
    engine::Ref<engine::GameObject> spawnStar;
    /// The animator that plays the mascot states.
    engine::Ref<engine::Animator> dinoAnim;

    // --- set by the game ---
    /// The letter group made on the first frame.
    engine::Ref<engine::GameObject> alphabets;
    /// The current letter, and the letter as a capital and as a small letter.
    std::string currentAlphabet;
    std::string uppercaseAlpha;
    std::string lowercaseAlpha;
    /// Cup names of the first drop's side and of the other side.
    std::string temp1;
    std::string temp2;
    /// The beam's tilt, degrees, and the tilt at which the last letter was dropped.
    int rotateValue = 0;
    int alphabetRotateValue = 0;

    SeeSawScript() = default;
    /// A copy keeps the set-up fields and starts with no game.
    SeeSawScript(const SeeSawScript& o)
        : ComponentOf(o),
          dino(o.dino),
          rod(o.rod),
          cups(o.cups),
          dinoPos(o.dinoPos),
          allAlphabets(o.allAlphabets),
          spawnStar(o.spawnStar),
          dinoAnim(o.dinoAnim) {}

    /// Makes the letters, shuffles their places, collects the cups and starts the entry.
    void Start() override;
    /// Takes the camera's ray caster away again.
    void OnDestroy() override;
    std::string TypeName() const override { return "SeeSawScript"; }

    /// The beam tilt for a difference of letters left minus right:
    /// 0, ±8, ±16, then ±25 from a difference of 3 on.
    static int TiltFor(int leftMinusRight);
    /// The x step of a letter dropped while the beam tilts by `tilt` degrees.
    static float StepFor(int tilt);
    /// The label of a letter (child 0 of child 0), or null.
    static engine::ui::Text* LabelOf(const engine::GameObject& letter);
    /// The canvas of a letter (child 0), or null.
    static engine::ui::Canvas* CanvasOf(const engine::GameObject& letter);

    // --- read-only views (bots, tests) ---
    const std::vector<engine::Ref<engine::GameObject>>& allLetters() const { return _alphabets; }
    const std::vector<engine::Ref<engine::GameObject>>& allCups() const { return _cups; }
    /// Letters not yet placed.
    const std::vector<engine::Ref<engine::GameObject>>& currentAlphabets() const {
        return _currentAlphabets;
    }
    /// Cups still empty.
    const std::vector<engine::Ref<engine::GameObject>>& currentCups() const { return _currentCups; }
    int answerCount() const { return _answerCount; }
    int leftCount() const { return _leftCount; }
    int rightCount() const { return _rightCount; }
    int totalAnswers() const { return _totalAnswers; }
    int instructionKey() const { return _instructionKey; }
    /// True when the cup lies on the left half of the beam.
    bool IsLeftCup(const engine::GameObject& cup) const;

private:
    engine::Routine InitializeGame();
    void OnDragStart(engine::GameObject* letter, engine::Vector3 position);
    void CheckDrag(engine::GameObject* letter, engine::Vector3 position);
    void CheckAnswer(engine::GameObject* letter, engine::Vector3 originalPos);
    void Accept(engine::GameObject& letter, engine::GameObject& cup);
    void FirstDrop(engine::Ref<engine::GameObject> letter, engine::Ref<engine::GameObject> cup);
    void FirstDropLanded(engine::Ref<engine::GameObject> letter, bool left);
    void LaterDrop(engine::Ref<engine::GameObject> letter, engine::Ref<engine::GameObject> cup);
    void LaterDropLanded(engine::Ref<engine::GameObject> letter, bool left);
    void WrongDrop(engine::GameObject& letter, engine::Vector3 originalPos);
    void Won();
    void ToggleCollider(engine::GameObject* object, bool status);
    void ToggleRemaining(bool letters, bool cupsToo, bool status);
    void SpawnStar(engine::Vector3 position);
    void VictoryAnim();
    void PlayClip(const std::string& name);
    void PlayMascot(const std::string& state);
    static void SetOrder(engine::GameObject& letter, int order);

    std::vector<engine::Ref<engine::GameObject>> _alphabets;
    std::vector<engine::Ref<engine::GameObject>> _cups;
    std::vector<engine::Vector3> _objectPos;
    std::vector<engine::Ref<engine::GameObject>> _currentAlphabets;
    std::vector<engine::Ref<engine::GameObject>> _currentCups;
    int _answerCount = 0;
    int _leftCount = 0;
    int _rightCount = 0;
    int _totalAnswers = 0;
    std::vector<std::string> _wrongAnims;
    int _instructionKey = 0;
    engine::Ref<engine::GameObject> _dummy;
    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    bool _won = false;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;  // lets the letters take pointer events
};
