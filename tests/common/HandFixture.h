// A hand template for tests, built like the game's: a root object carrying a
// "Picture" child with the hand's animator.
#pragma once

#include <string>

#include "common/HandAnimation.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace common_tests {

/// Makes the hand template: root "Hand" with a child "Picture" whose Animator
/// plays HandAnimation's controller.
inline engine::GameObject& MakeHandTemplate(const std::string& name = "Hand") {
    engine::GameObject& root = engine::GameObject::CreateTemplate(name);
    engine::GameObject& picture = engine::GameObject::Create("Picture", &root.transform());
    picture.AddComponent<engine::Animator>(HandAnimation::BuildController());
    return root;
}

}  // namespace common_tests
