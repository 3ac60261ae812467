// A picture whose name begins with the letter: dropped near a free cargo
// spot it snaps onto the boat with a star and its name is spoken; dropped
// anywhere else it shakes and goes back to its resting place.
#pragma once

#include "common/DragDropHandler.h"
#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace boat {

class BoatGame_GameManager;
class BoatGame_PlayerAnimation;

/// A correct picture of the boat game.
class BoatGame_CorrectImage final : public engine::ComponentOf<BoatGame_CorrectImage> {
public:
    /// Distance from a spot within which a release lands on it.
    static constexpr float SnapDistance = 2.2f;

    /// Object-name variant of the picture (1 or 2).
    int id = 1;
    /// Resting place (world x, y).
    engine::Vector2 initialPos;
    /// Positions of cargo spots 0 and 1.
    engine::Vector3 pos1, pos2;
    /// Class-wide: spot 0 and spot 1 are taken; pictures on the boat.
    static inline bool pos1Fill = false;
    static inline bool pos2Fill = false;
    static inline int placedPieceCount = 0;
    /// This picture is on the boat.
    bool isRightPos = false;
    /// Its drag component, added once the pictures are draggable.
    engine::Ref<DragDropHandler> dragDropHandler;
    engine::Ref<BoatGame_GameManager> gameManager;
    engine::Ref<BoatGame_PlayerAnimation> playerAnimation;

    BoatGame_CorrectImage() = default;
    /// Copies the set-up, not the play.
    BoatGame_CorrectImage(const BoatGame_CorrectImage& o) : ComponentOf(o), id(o.id) {}

    /// Clears the class-wide drop state (a new game starts with an empty boat).
    static void ResetDrops();

    void Start() override;
    /// Begin drag: hides the hand, "click", scale 1.
    void ImageDragStart(engine::GameObject* piece, engine::Vector3 original);
    /// Complete drag: a right drop on a free spot, or a wrong drop.
    void ImageDragComplete(engine::GameObject* piece, engine::Vector3 original);

    /// True while a wrong drop's shake and return are under way.
    bool isReturning() const { return _returning; }

private:
    engine::Routine Setup();
    void RightDrop(engine::Vector3 spot);
    engine::Routine ReturnRoutine();
    void CancelReturn();

    // The return after a wrong drop owns the picture's motion until it ends
    // or a new grab takes the picture back.
    engine::RoutineHandle _return;
    engine::Tween _shake;
    bool _returning = false;
};

}  // namespace boat
