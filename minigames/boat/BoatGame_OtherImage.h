// A picture whose name does not begin with the letter: every drop of it is
// wrong, and it goes back to its resting place.
#pragma once

#include "common/DragDropHandler.h"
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

private:
    engine::Routine Setup();
    engine::Routine ReturnRoutine();
};

}  // namespace boat
