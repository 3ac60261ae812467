// A picture whose name does not begin with the letter: every drop of it is
// wrong, and it goes back to its resting place.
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

/// An other picture of the boat game.
class BoatGame_OtherImage final : public engine::ComponentOf<BoatGame_OtherImage> {
public:
    /// Resting place (world x, y).
    engine::Vector2 initialPos;
    engine::Ref<BoatGame_GameManager> gameManager;
    engine::Ref<BoatGame_PlayerAnimation> playerAnimation;

    BoatGame_OtherImage() = default;
    BoatGame_OtherImage(const BoatGame_OtherImage& o) : ComponentOf(o) {}

    void Start() override;
    /// Begin drag: "click", scale 1 (the tutorial hand stays).
    void ImageDragStart(engine::GameObject* piece, engine::Vector3 original);
    /// Complete drag: always wrong.
    void ImageDragComplete(engine::GameObject* piece, engine::Vector3 original);

    /// True while a drop's shake and return are under way.
    bool isReturning() const { return _returning; }

private:
    engine::Routine Setup();
    engine::Routine ReturnRoutine();
    void CancelReturn();

    // The return owns the picture's motion until it ends or a new grab
    // takes the picture back.
    engine::RoutineHandle _return;
    engine::Tween _shake;
    bool _returning = false;
};

}  // namespace boat
