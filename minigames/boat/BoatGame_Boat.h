// The boat of the boat picture game: shows the current letter, as the slot
// gives it, on its hull.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"

namespace boat {

class BoatGame_GameManager;

/// On the boat.
class BoatGame_Boat final : public engine::ComponentOf<BoatGame_Boat> {
public:
    /// The label on the hull.
    engine::Ref<engine::TextMesh> boatText;
    engine::Ref<BoatGame_GameManager> gameManager;
    /// The letter shown.
    char ch = '\0';

    void Start() override;
};

}  // namespace boat
