/*
 * Builds the dino mascot in code: an animator controller made of keyframe tracks under the state
 * names the game supplies, and a pair of nested objects to play it. The outer object takes the
 * requested position, while the inner rig carries the sprite and the animator. BuildDino makes a
 * new controller on each call, so dinos do not share one.
 */
#include "minigames/shared/look/DinoRig.h"

#include "engine/render/Emoji.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> DinoController(const std::string& name,
                                                                 const DinoStates& s) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    // In each state below, the last key of every track falls on the length given here, so a change
    // of length means moving the keys too. The first and last keys are equal, so a repeat or a
    // return to idle starts without a jump.
    engine::AnimationState walk{s.walking, 0.5f, true};
    walk.position = {{0, {}}, {0.25f, {0, 0.25f, 0}}, {0.5f, {}}};
    walk.rotation = {{0, -3}, {0.25f, 3}, {0.5f, -3}};
    engine::AnimationState idle{s.idle, 1.6f, true};
    idle.scale = {{0, {1, 1, 1}}, {0.8f, {1.03f, 0.97f, 1}}, {1.6f, {1, 1, 1}}};
    engine::AnimationState happy{s.happy, 0.7f, false};
    happy.position = {{0, {}}, {0.25f, {0, 0.8f, 0}}, {0.5f, {}}, {0.7f, {}}};
    // The key at 0.5 s holds the scale at 1 during the hop; the squash to 1.1 by 0.9 comes only
    // after the landing, at 0.6 s.
    happy.scale = {{0, {1, 1, 1}}, {0.5f, {1, 1, 1}}, {0.6f, {1.1f, 0.9f, 1}}, {0.7f, {1, 1, 1}}};
    engine::AnimationState jumping{s.jumping, 0.6f, true};
    jumping.position = {{0, {}}, {0.3f, {0, 1.4f, 0}}, {0.6f, {}}};
    jumping.rotation = {{0, 0}, {0.3f, 10}, {0.6f, 0}};
    engine::AnimationState wrong1{s.wrong1, 0.8f, false};
    wrong1.rotation = {{0, 0},     {0.13f, -8}, {0.27f, 8}, {0.4f, -7},
                       {0.53f, 6}, {0.67f, -3}, {0.8f, 0}};
    engine::AnimationState wrong2{s.wrong2, 0.9f, false};
    // The repeated middle keys hold the droop from 0.25 s to 0.65 s, and the tilt below uses the
    // same times to stay in step with it.
    wrong2.scale = {
        {0, {1, 1, 1}}, {0.25f, {1.12f, 0.82f, 1}}, {0.65f, {1.12f, 0.82f, 1}}, {0.9f, {1, 1, 1}}};
    wrong2.rotation = {{0, 0}, {0.25f, -5}, {0.65f, -5}, {0.9f, 0}};
    c->states = {walk, idle, happy, jumping, wrong1, wrong2};
    c->defaultState = s.walking;
    // Only the one-shot reactions lead back to idle by themselves; walking and jumping get no
    // transition, so leaving them is up to the code that drives the animator.
    for (const std::string& from : {s.happy, s.wrong1, s.wrong2})
        c->transitions.push_back({from, s.idle, "", "", true, true});
    return c;
}

engine::GameObject& BuildDino(engine::GameObject& parent, engine::Vector3 position,
                              const DinoStates& states, engine::Animator*& animator) {
    engine::GameObject& dino = engine::GameObject::Create("Dino", &parent.transform());
    dino.transform().SetLocalPosition(position);
    engine::GameObject& rig = engine::GameObject::Create("Rig", &dino.transform());
    // The sprite's pivot is at its bottom centre, so this drop puts the feet 1.6 units below the
    // dino's position. At 60 pixels per unit, a 200-pixel-high image stands about 3.3 units tall
    // and so is roughly centred on it.
    rig.transform().SetLocalPosition({0, -1.6f, 0});
    std::shared_ptr<engine::Sprite> sprite;
    // When no texture comes back, the sprite stays null and the dino is still built, with its
    // renderer and animator.
    if (auto t = engine::Emoji::Render("\xF0\x9F\xA6\x96", 200))  // T-rex
        sprite = engine::Sprite::Create(
            t, {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
            {0.5f, 0.0f}, 60);
    auto& renderer = rig.AddComponent<engine::SpriteRenderer>(sprite);
    renderer.SetSortingOrder(20);
    renderer.SetFlipX(true);  // the emoji faces left; the mascot walks in from the left
    // The caller's pointer refers to a component that belongs to the rig, so it must not be used
    // after the dino is destroyed.
    animator = &rig.AddComponent<engine::Animator>(DinoController("Dino", states));
    return dino;
}

}  // namespace content
