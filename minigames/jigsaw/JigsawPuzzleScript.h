// The jigsaw-car game: the green dinosaur drives in on its car, the jigsaw of
// the current letter brings four pieces into view one after another (two
// that make the letter, two that make the picture of the letter's object),
// and the child drags each piece onto its slot. A right drop snaps the piece
// in with a star; a finished pair is replaced by its finished picture and
// its name is spoken; when all four are in, the car drives away and the
// victory follows.
//
// The component sits in the mini-game template itself (there is no loader)
// and holds one jigsaw template per letter. A jigsaw template lays out its
// first four children by index:
//   0 "OriginalParts"  the pieces: sprite, 2D collider, DragDropHandler. A
//                      piece whose name starts with "alphabet_" is a letter
//                      piece, any other is an object piece; one letter piece
//                      is "alphabet_lower" (the tutorial carries a copy of it)
//   1 "FadedParts"     one slot per piece, named like it, sprite and collider
//   2                  the dotted outline pictures
//   3                  the finished pictures: letter first, object second
// The jigsaw and its piece container stay at the world origin, unrotated and
// unscaled, so that a piece's local position (what the drag component
// reports at the press) is also its world position.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics2DRaycaster.h"

/// The jigsaw-car mini-game.
class JigsawPuzzleScript final : public engine::ComponentOf<JigsawPuzzleScript> {
public:
    /// Mascot state while waiting in its car.
    static inline const std::string idleAnim = "Pimbo_Dino_Green_Car_Abc";
    /// Mascot state after a right drop (returns to idle by itself).
    static inline const std::string happyAnim = "Pimbo_Dino_Green_Car_Abc_happy";
    /// Mascot state while the car drives away.
    static inline const std::string movingAnim = "Pimbo_Dino_Green_Car_Abc_moving";
    /// Mascot state after a wrong drop (returns to idle by itself).
    static inline const std::string wrongAnim = "Pimbo_Dino_Green_Car_Abc_wrong";

    /// World x where the car stops after driving in.
    static constexpr float CarStopX = -8;
    /// World x the car drives to when the jigsaw is complete.
    static constexpr float CarExitX = 22;
    /// World y the pieces rise (or fall) to when they come into view.
    static constexpr float PieceRestY = 4;
    /// Scale of a piece while it is dragged and once it is in its slot.
    static constexpr float PlacedScale = 1;
    /// Scale of a piece after a wrong drop.
    static constexpr float RestScale = 0.7f;
    /// Sorting order of a piece while dragged, and once it is put down.
    static constexpr int DragOrder = 30;
    static constexpr int RestOrder = 20;

    // --- set by the template builder ---
    /// The mascot's car, moved along x at entry and exit.
    engine::Ref<engine::GameObject> car;
    /// One jigsaw template per letter; the text after the first "_" of a
    /// template's name is the capital letter it belongs to ("Jigsaw_A").
    std::vector<engine::Ref<engine::GameObject>> allJigsawPrefabs;
    /// Makes the jigsaw template of a capital letter when allJigsawPrefabs has
    /// none for it (null when there is none): a letter's pieces are made only
    /// when it is played.
    std::function<const engine::GameObject*(char)> jigsawTemplate;
    /// The star burst spawned on a placed piece and in the victory.
    engine::Ref<engine::GameObject> spawnStar;
    /// The animator that plays the mascot states by name.
    engine::Ref<engine::Animator> carAnim;

    JigsawPuzzleScript() = default;
    /// A copy keeps the set-up fields and starts with no game.
    JigsawPuzzleScript(const JigsawPuzzleScript& o)
        : ComponentOf(o),
          car(o.car),
          allJigsawPrefabs(o.allJigsawPrefabs),
          jigsawTemplate(o.jigsawTemplate),
          spawnStar(o.spawnStar),
          carAnim(o.carAnim) {}

    /// Takes the current letter.
    void Awake() override;
    /// Instantiates the letter's jigsaw, wires its pieces and starts the entry.
    void Start() override;
    /// Takes the camera's ray caster away again.
    void OnDestroy() override;
    std::string TypeName() const override { return "JigsawPuzzleScript"; }

    // --- read-only views (bots, tests) ---
    /// The jigsaw made for this letter (absent before the first frame or when none matched).
    engine::GameObject* jigsawObjects() const { return _jigsawObjects.get(); }
    /// Pieces not yet placed, in child order.
    const std::vector<engine::Ref<engine::GameObject>>& originalParts() const {
        return _originalParts;
    }
    /// The slots, in child order.
    const std::vector<engine::Ref<engine::GameObject>>& fadedParts() const { return _fadedParts; }
    /// The dotted outline pictures.
    const std::vector<engine::Ref<engine::GameObject>>& dottedImages() const {
        return _dottedImages;
    }
    /// The finished pictures: 0 the letter, 1 the object.
    const std::vector<engine::Ref<engine::GameObject>>& finalImages() const { return _finalImages; }
    /// Letter pieces placed so far.
    int alphabetAnswerCount() const { return _alphabetAnswerCount; }
    /// Object pieces placed so far.
    int objectAnswerCount() const { return _objectAnswerCount; }
    /// The current letter as taken at creation.
    const std::string& currentGameAlphabet() const { return _currentGameAlphabet; }
    /// Key of the tutorial hand.
    int instructionKey() const { return _instructionKey; }
    /// The slot named like the piece, or null.
    engine::GameObject* SlotOf(const engine::GameObject& piece) const;
    /// True when the piece is a letter piece (its name's first "_" field is "alphabet").
    static bool IsAlphabetPiece(const engine::GameObject& piece);

private:
    engine::Routine InitializeGame();
    void OnDragStart(engine::GameObject* piece, engine::Vector3 position);
    void CheckDrag(engine::GameObject* piece, engine::Vector3 position);
    void CheckAnswer(engine::GameObject* piece, engine::Vector3 originalPos);
    void RightDrop(engine::GameObject& piece, engine::GameObject& slot);
    void Placed(engine::Ref<engine::GameObject> piece, engine::Ref<engine::GameObject> slot);
    void WrongDrop(engine::GameObject& piece, engine::Vector3 originalPos);
    void CompletePuzzle();
    void ToggleCollider(engine::GameObject* object, bool status);
    void ToggleRemaining(bool status);
    void SpawnStar(engine::Vector3 position);
    void VictoryAnim();
    void PlayClip(const std::string& name);
    void PlayMascot(const std::string& state);

    engine::Ref<engine::GameObject> _jigsawObjects;
    std::vector<engine::Ref<engine::GameObject>> _originalParts;
    std::vector<engine::Ref<engine::GameObject>> _fadedParts;
    std::vector<engine::Ref<engine::GameObject>> _dottedImages;
    std::vector<engine::Ref<engine::GameObject>> _finalImages;
    std::vector<engine::Ref<engine::GameObject>> _alphabetParts;
    std::vector<engine::Ref<engine::GameObject>> _objectParts;
    std::string _currentGameAlphabet;
    int _alphabetAnswerCount = 0;
    int _objectAnswerCount = 0;
    int _instructionKey = 0;
    engine::Vector3 _startPos;
    engine::Vector3 _endPos;
    engine::Ref<engine::GameObject> _dummyObj;
    engine::Ref<engine::Physics2DRaycaster> _raycaster;  // lets the pieces take pointer events
};
