// The tutorial hand's template drives real demonstrations.
#include <gtest/gtest.h>

#include "common/HandAnimation.h"
#include "common/HandInstruction.h"
#include "content/common/HandTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "harness/Harness.h"

using namespace engine;

namespace {

// Shows a tap and then a drag through one HandInstruction whose prefab is the template, and
// follows the resulting hands over simulated frames. The number each show call returns is the
// handle for GetHand and HideInstruction; the tap is still showing when the drag starts, so the
// drag gets 1.
class HandTemplateTest : public testing_harness::HarnessTest {};

TEST_F(HandTemplateTest, TapAndDragDemonstrationsUseTheTemplatesStates) {
    GameObject& tmpl = content::HandTemplate();
    ASSERT_TRUE(tmpl.isTemplate());
    Transform* picture = tmpl.transform().Find("Picture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->gameObject().GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(picture->gameObject().GetComponent<SpriteRenderer>()->sortingLayerName(),
              "Foreground");

    auto& hands = GameObject::Create("Hands").AddComponent<HandInstruction>();
    hands.handPrefab = Ref<GameObject>(tmpl);
    int tap = hands.ShowTapInstruction({2, 1, 0}, 0, nullptr);
    EXPECT_EQ(tap, 0);
    GameObject* hand = hands.GetHand(tap).MObject.get();
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->transform().position().x, 2, 1e-4);
    auto* animator = hand->GetComponentInChildren<Animator>();
    ASSERT_NE(animator, nullptr);
    // The state is read only after frames have run, since the animator advances with them.
    RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), HandAnimation::TapState);

    GameObject& dummy = GameObject::Create("Dummy");
    // Taken while the dummy is alive: a Ref tests false once its object is destroyed, where a
    // plain pointer could not tell.
    Ref<GameObject> dummyRef(dummy);
    int drag = hands.ShowDragInstruction({-3, 0, 0}, {3, 0, 0}, 1, 0.1f, &dummy, nullptr);
    EXPECT_EQ(drag, 1);
    RunFor(1.0f);
    GameObject* dragHand = hands.GetHand(drag).MObject.get();
    ASSERT_NE(dragHand, nullptr);
    EXPECT_GT(dragHand->transform().position().x, -3) << "the hand moves along the drag";
    hands.HideInstruction(drag);
    // The check on the dummy comes a step after hiding, not straight after the call.
    Step();
    EXPECT_FALSE(dummyRef) << "the dummy rides on the hand and goes with it";
}

}  // namespace
