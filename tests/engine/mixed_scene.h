// A scene with every kind of drawing two drawing paths must agree on:
// turned, scaled and half-transparent sprites, an emoji, text, a line with
// round caps and a sprite cut by a mask (which the software renderer
// composes on the CPU). Tests that compare frames drawn two ways build it.
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

namespace testing_harness {

inline void BuildMixedScene() {
    using namespace engine;
    auto solid = [](Color c, int w, int h) { return Sprite::Create(Texture2D::Create(w, h, c)); };
    auto add = [](std::shared_ptr<Sprite> s, Vector3 at) -> SpriteRenderer& {
        auto& go = GameObject::Create("Sprite");
        go.transform().SetPosition(at);
        return go.AddComponent<SpriteRenderer>(std::move(s));
    };
    add(solid({1, 0, 0, 1}, 200, 100), {-6, 3, 0}).transform().SetLocalEulerAngles({0, 0, 20});
    add(solid({0, 0, 1, 0.5f}, 100, 100), {-5.5f, 3, 0}).transform().SetLocalScale({3, 3, 1});
    if (auto emoji = Sprite::FromEmoji("\xF0\x9F\xA6\x95", 200)) add(emoji, {6, 2, 0});
    auto& label = GameObject::Create("Label").AddComponent<TextMesh>("Abc");
    label.SetFontSize(120);
    label.transform().SetPosition({0, 4, 0});
    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositions({{-10, -3, 0}, {-4, -5, 0}, {0, -2, 0}});
    line.SetWidth(0.6f);
    line.SetColors({0, 1, 0, 1}, {0, 0, 1, 1});
    line.SetCapStyle(LineCap::Round);
    auto& mask = GameObject::Create("Mask");
    mask.transform().SetPosition({6, -3, 0});
    mask.AddComponent<SpriteMask>(Sprite::Circle(300));
    SpriteRenderer& paint = add(solid({1, 0.5f, 0, 1}, 100, 100), {6, -3, 0});
    paint.transform().SetLocalScale({5, 2, 1});
    paint.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
}

}  // namespace testing_harness
