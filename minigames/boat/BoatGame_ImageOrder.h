// The drawing order of the boat game's pictures: the picture picked up last
// is drawn over every picture picked before it, across games.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace boat {

class BoatGame_GameManager;

/// On every picture of the boat game.
class BoatGame_ImageOrder final : public engine::ComponentOf<BoatGame_ImageOrder> {
public:
    /// The sorting layer of the pictures.
    static inline const std::string Layer = "Foreground";
    /// Class-wide: the order the next picked picture gets. It only grows, so
    /// a picture picked in a later game is drawn over earlier ones too.
    static inline int order = 110;
    engine::Ref<BoatGame_GameManager> gameManager;

    BoatGame_ImageOrder() = default;
    BoatGame_ImageOrder(const BoatGame_ImageOrder& o) : ComponentOf(o) {}

    void Start() override;
    /// Begin drag: the picture takes the next order.
    void ImageDragBegin(engine::GameObject* piece, engine::Vector3 original);

private:
    engine::Routine Subscribe();
};

}  // namespace boat
