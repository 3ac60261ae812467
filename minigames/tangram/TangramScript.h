// The tangram letter game: the letter is shown as a dotted outline with
// slots on it, one per piece, each shown only by a faint rim (its sprite is
// clear until its piece is in); the pieces, labelled with the current
// letter, come in three at a time at three places along the bottom, and the
// tutorial hand shows each batch's first piece its slot until a piece of
// the batch is dragged. The child drags each piece onto a slot of its shape
// (pieces whose names share the second "_" field are interchangeable; the
// free slot of its shape that it covers most takes it); a placed piece
// vanishes into its slot, which then shows the shape in colour. When every
// piece is placed the finished picture replaces the outline, the mascot
// jumps and the victory follows.
//
// Template layout: `alphabetsFaded` holds the slots and is named
// "FadedAlphabets"; `alphabetsOriginal` holds the pieces, at the world
// origin unrotated and unscaled (a piece's local position is its world
// position). Every piece and slot has a sprite and a 2D collider; a piece
// also has a DragDropHandler and, as child 0, a canvas whose child 0 is the
// label. A piece and its slot have the same name. The scene also holds an
// object named "Placeholders" (the pads under the entry places).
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

/// The tangram letter mini-game.
class TangramScript final : public engine::ComponentOf<TangramScript> {
public:
    /// World size of a piece's larger side at rest.
    static constexpr float DesiredSize = 2.5f;
    /// Pieces brought in by one batch.
    static constexpr int BatchSize = 3;
    /// Sorting orders of a piece's sprite and canvas while dragged and after a wrong drop.
    static constexpr int DragSpriteOrder = 35;
    static constexpr int DragCanvasOrder = 36;
    static constexpr int ReturnedSpriteOrder = 20;
    static constexpr int ReturnedCanvasOrder = 30;

    // --- set by the template builder ---
    engine::Ref<engine::GameObject> dino;
    /// Holds the slots.
    engine::Ref<engine::GameObject> alphabetsFaded;
    /// Holds the pieces.
    engine::Ref<engine::GameObject> alphabetsOriginal;
    /// The dotted outline of the letter.
    engine::Ref<engine::GameObject> dottedImage;
    /// The finished picture.
    engine::Ref<engine::GameObject> finalImage;
    engine::Ref<engine::GameObject> spawnStar;
    engine::Ref<engine::Animator> dinoAnim;
    /// World x at which the mascot stops.
    float dinoPosX = 0;
    /// Uniform scale of a piece while it is dragged (its size in the letter).
    float objectScale = 1;
    /// Names of the mascot's states (happy and wrong return to idle by themselves).
    std::string idleAnim, walkingAnim, jumpingAnim, happyAnim, wrongAnim1, wrongAnim2;

    TangramScript() = default;
    /// A copy keeps the set-up fields and starts with no game.
    TangramScript(const TangramScript& o)
        : ComponentOf(o),
          dino(o.dino),
          alphabetsFaded(o.alphabetsFaded),
          alphabetsOriginal(o.alphabetsOriginal),
          dottedImage(o.dottedImage),
          finalImage(o.finalImage),
          spawnStar(o.spawnStar),
          dinoAnim(o.dinoAnim),
          dinoPosX(o.dinoPosX),
          objectScale(o.objectScale),
          idleAnim(o.idleAnim),
          walkingAnim(o.walkingAnim),
          jumpingAnim(o.jumpingAnim),
          happyAnim(o.happyAnim),
          wrongAnim1(o.wrongAnim1),
          wrongAnim2(o.wrongAnim2) {}

    /// Scales the pieces, hides the slots and the picture, starts the entry.
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "TangramScript"; }

    /// The second "_" field of a name (a piece's shape), "" when it has none.
    static std::string ShapeOf(const std::string& name);
    /// The label of a piece (child 0 of child 0), or null.
    static engine::ui::Text* LabelOf(const engine::GameObject& piece);
    /// The canvas of a piece (child 0), or null.
    static engine::ui::Canvas* CanvasOf(const engine::GameObject& piece);

    // --- read-only views (bots, tests) ---
    const std::vector<engine::Ref<engine::GameObject>>& allPieces() const {
        return _alphabetsOriginalList;
    }
    /// Pieces not yet placed, in the shuffled order of their batches.
    const std::vector<engine::Ref<engine::GameObject>>& currentList() const { return _currentList; }
    const std::vector<engine::Ref<engine::GameObject>>& allSlots() const {
        return _alphabetsFadedList;
    }
    const std::vector<engine::Vector3>& spawnPositions() const { return _objectsSpawnPos; }
    int ansCount() const { return _ansCount; }
    int miniAnsCount() const { return _miniAnsCount; }
    int objectsToSpawn() const { return _objectsToSpawn; }
    int totalCount() const { return _totalCount; }
    int instructionKey() const { return _instructionKey; }
    bool showTutorials() const { return _showTutorials; }
    /// Batches brought in so far, and times the victory display started.
    int batches() const { return _batches; }
    int victories() const { return _victories; }

private:
    engine::Routine InitializeGame();
    engine::Routine SpawnObjects();
    void OnDragStart(engine::GameObject* piece, engine::Vector3 position);
    void CheckDrag(engine::GameObject* piece, engine::Vector3 position);
    void CheckAns(engine::GameObject* piece, engine::Vector3 pos);
    /// The free slot a dropped piece goes into, or null (a wrong drop).
    engine::GameObject* SlotFor(const engine::GameObject& piece) const;
    void RightDrop(engine::GameObject& piece, engine::GameObject& slot);
    void Placed(engine::Ref<engine::GameObject> piece, engine::Ref<engine::GameObject> slot);
    void WrongDrop(engine::GameObject& piece, engine::Vector3 pos);
    void ToggleCollider(engine::GameObject* object, bool status);
    void ToggleRemaining(bool status);
    void SpawnStar(engine::Vector3 position);
    void VictoryAnim();
    void PlayMascot(const std::string& state);
    static void SetOrders(engine::GameObject& piece, int sprite, int canvas);

    std::vector<engine::Vector3> _objectsSpawnPos;
    std::vector<engine::Ref<engine::GameObject>> _alphabetsOriginalList;
    std::vector<engine::Ref<engine::GameObject>> _currentList;
    std::vector<engine::Ref<engine::GameObject>> _alphabetsFadedList;
    std::vector<std::string> _wrongAnims;
    int _ansCount = 0;
    int _miniAnsCount = 0;
    int _objectsToSpawn = 0;
    int _totalCount = 0;
    engine::Vector3 _currentObjectScale{1, 1, 1};
    engine::Ref<engine::GameObject> _copy;
    engine::Vector3 _startPosition;
    engine::Vector3 _endPosition;
    int _instructionKey = 0;
    bool _showTutorials = true;
    int _batches = 0;
    int _victories = 0;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;  // lets the pieces take pointer events
};
