/*
 * Builds the whole title in one call: each picture is created under a common root, and its
 * movement is handed to tweens whose delays form the timetable. Nothing here runs per frame or
 * reports an end; SplashScreenHandler adds Seconds to the time of the call and switches then.
 * Changing a delay or duration therefore means checking that it still fits within Seconds.
 */
#include "flow/SplashTitle.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/animation/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace SplashTitle {

namespace {

using namespace engine;

// Pictures that pop in are created at scale 0.01 and tweened to 1 by the caller; the scale applies
// to x and y only.
GameObject& Picture(Transform& root, const std::string& name, std::shared_ptr<Sprite> sprite,
                    Vector3 at, int order, float scale = 1) {
    auto& go = GameObject::Create(name);
    go.transform().SetParent(&root);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale({scale, scale, 1});
    return go;
}

}  // namespace

GameObject& Build() {
    GameObject& title = GameObject::Create("Splash Title");
    Transform& root = title.transform();

    Picture(root, "Sun", Sprite::FromEmoji("\xE2\x98\x80\xEF\xB8\x8F", 256), {-10.2f, 5.0f, 0}, 2);
    auto& cloud = Picture(root, "Cloud", Sprite::FromEmoji("\xE2\x98\x81\xEF\xB8\x8F", 256),
                          {13, 4.6f, 0}, 2);
    // Runs for the full Seconds at constant speed, so something still moves once the other tweens
    // have finished.
    Tweens::MoveX(cloud.transform(), 7.5f, Seconds).SetEase(Ease::Linear);

    // The title: each letter drops from above the view, then bounces.
    const char* letters[] = {"A", "B", "C"};
    const Color colours[] = {Color::FromBytes(255, 94, 98), Color::FromBytes(255, 176, 59),
                             Color::FromBytes(80, 160, 255)};
    for (int i = 0; i < 3; ++i) {
        float x = -4.2f + 4.2f * static_cast<float>(i);
        auto& l = Picture(root, std::string("Letter") + letters[i],
                          Sprite::FromText(letters[i], 420, colours[i]), {x, 11, 0}, 5);
        // The drops start at 0.15, 0.45 and 0.75 s and take 0.6 s each, so the letters land at
        // 0.75, 1.05 and 1.35 s.
        Tweens::MoveY(l.transform(), 1.2f, 0.6f)
            .SetEase(Ease::OutBounce)
            .SetDelay(0.15f + 0.3f * i);
        // Each punch starts 0.05 s after its letter has landed: at 0.8, 1.1 and 1.4 s.
        Tweens::PunchScale(l.transform(), {0.15f, 0.15f, 0}, 0.4f, 2, 1).SetDelay(0.8f + 0.3f * i);
    }

    // The game's name grows in under the letters.
    auto& name = Picture(root, "Name", Sprite::FromText("Alphabet", 150, Color::white()),
                         {0, -2.2f, 0}, 5, 0.01f);
    Tweens::Scale(name.transform(), 1, 0.5f).SetEase(Ease::OutBack).SetDelay(1.2f);

    // The dinosaurs walk in from the sides and the stars pop around the title.
    auto& dino =
        Picture(root, "Dino", Sprite::FromEmoji("\xF0\x9F\xA6\x95", 320), {-16, -4.2f, 0}, 6);
    Tweens::MoveX(dino.transform(), -8.5f, 0.9f).SetEase(Ease::OutQuad).SetDelay(0.6f);
    // The walk ends at 0.6 + 0.9 = 1.5 s, so the wobble begins 0.1 s after the dinosaur has
    // stopped.
    Tweens::PunchRotation(dino.transform(), 8, 0.6f, 3, 1).SetDelay(1.6f);
    auto& rex = Picture(root, "Rex", Sprite::FromEmoji("\xF0\x9F\xA6\x96", 300), {16, -4.4f, 0}, 6);
    rex.GetComponent<SpriteRenderer>()->SetFlipX(true);
    Tweens::MoveX(rex.transform(), 8.8f, 0.9f).SetEase(Ease::OutQuad).SetDelay(0.8f);
    const Vector3 stars[] = {{-7.5f, 4.5f, 0}, {5.4f, 5.4f, 0}, {-0.2f, 5.6f, 0}, {0, -4.6f, 0}};
    for (int i = 0; i < 4; ++i) {
        auto& s = Picture(root, "Star", Sprite::FromEmoji("\xE2\xAD\x90", 160), stars[i], 7, 0.01f);
        // The stars start at 1.3, 1.45, 1.6 and 1.75 s; the last is full size at 2.1 s.
        Tweens::Scale(s.transform(), 1, 0.35f).SetEase(Ease::OutBack).SetDelay(1.3f + 0.15f * i);
    }
    return title;
}

}  // namespace SplashTitle
