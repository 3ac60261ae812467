#include "content/common/HandTemplate.h"

#include <memory>

#include "common/HandAnimation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace content {
namespace {

engine::Ref<engine::GameObject> g_hand;

// The picture is 1.6 world units square (160 pixels at 100 per unit); the
// pointing finger sits near its top middle, so the picture is moved down to
// put the fingertip on the root.
constexpr engine::Vector3 FingertipOffset{0.05f, -0.62f, 0};

}  // namespace

engine::GameObject& HandTemplate() {
    if (g_hand) return *g_hand;
    engine::GameObject& root = engine::GameObject::CreateTemplate("Hand");
    engine::GameObject& picture = engine::GameObject::Create("Picture", &root.transform());
    auto& renderer = picture.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::Sprite::FromEmoji("\xF0\x9F\x91\x86", 160));  // pointing up
    renderer.SetSortingLayerName("Foreground");
    renderer.SetSortingOrder(100);
    picture.transform().SetLocalPosition(FingertipOffset);
    // The hand's press and bob move its picture only (the demonstration
    // moves the root): stepped at 30 a second.
    picture.AddComponent<engine::Animator>(HandAnimation::BuildController()).poseInterval =
        engine::Animator::ShowOnlyStep;
    g_hand = engine::Ref<engine::GameObject>(root);
    return root;
}

void RegisterHandTemplate() {
    engine::Assets::Register<engine::GameObject>(HandTemplateId, {"GamePrefabs"}, [] {
        engine::GameObject& t = HandTemplate();
        return std::shared_ptr<engine::GameObject>(&t, [](engine::GameObject*) {});
    });
}

}  // namespace content
