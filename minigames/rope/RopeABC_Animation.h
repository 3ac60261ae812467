// A mascot of rope letters: fires "Right" or "Wrong" on its animator.
#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rope {

/// On each mascot's root.
class RopeABC_Animation final : public engine::ComponentOf<RopeABC_Animation> {
public:
    static inline const std::string RightTrigger = "Right";
    static inline const std::string WrongTrigger = "Wrong";

    /// The first animation controller among the mascot's children.
    engine::Ref<engine::Animator> animator;

    RopeABC_Animation() = default;
    RopeABC_Animation(const RopeABC_Animation& o) : ComponentOf(o) {}

    void Start() override;
    void RightAnimation();
    void WrongAnimation();
    /// Reactions fired so far.
    int rightCount() const { return _right; }
    int wrongCount() const { return _wrong; }

private:
    void Fire(const std::string& trigger);
    int _right = 0;
    int _wrong = 0;
};

}  // namespace rope
