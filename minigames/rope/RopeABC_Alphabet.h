// A hanging letter of rope letters: pulled off its rope and dropped on the
// matching cloud (or its mascot) it goes into the cloud; dropped anywhere
// else it shakes, goes back to its hanging place and is hung again.
#pragma once

#include "common/DragDropHandler.h"
#include "engine/animation/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace rope {

class RopeABC_GameManager;

/// On each hanging letter.
class RopeABC_Alphabet final : public engine::ComponentOf<RopeABC_Alphabet> {
public:
    /// Distance from a cloud, and box around a mascot, within which a drop counts.
    static constexpr float CloudDistance = 1.5f;
    static constexpr float MascotHalfWidth = 2.5f;
    static constexpr float MascotHalfHeight = 5.5f;

    /// The hanging place (world position on the first frame).
    engine::Vector3 initialPos;
    /// The rope's end segment (carries RopeABC_Attachment).
    engine::Ref<engine::GameObject> rope;
    engine::Ref<RopeABC_GameManager> gameManager;
    engine::Ref<engine::GameObject> cloud1, cloud2;
    engine::Ref<DragDropHandler> dragDropHandler;
    engine::Ref<engine::GameObject> dino1, dino2;

    RopeABC_Alphabet() = default;
    RopeABC_Alphabet(const RopeABC_Alphabet& o) : ComponentOf(o), rope(o.rope) {}

    void Start() override;
    /// Begin drag: hides the tutorial hand, "tangram_drop"; a letter grabbed
    /// again during its return follows the finger from here.
    void OnDragStart(engine::GameObject* letter, engine::Vector3 original);
    /// Release: judged against the left target first, then the right one.
    void DragAlphabet(engine::GameObject* letter, engine::Vector3 original);
    /// The letter's label text ("" without one).
    std::string Label() const;
    /// True while a wrong drop's shake and return are under way.
    bool isReturning() const { return _returning; }

private:
    static bool Near(engine::Vector3 p, const engine::GameObject* cloud,
                     const engine::GameObject* dino);
    void RightDrop(engine::GameObject& cloud, engine::GameObject* dino);
    engine::Routine ReturnRoutine();
    void CancelReturn();

    // The return owns the letter's motion until it ends or a new grab takes
    // the letter back.
    engine::RoutineHandle _return;
    engine::Tween _shake;
    bool _returning = false;
};

}  // namespace rope
