/*
 * Builds the shared pieces of the screens: a main camera, a scaled canvas seen through it, and the
 * elements placed on that canvas. A screen makes the camera first, hands it to CreateCanvas and
 * hangs its elements under the canvas's transform. Pictures, labels and buttons start as a
 * rectangle from CreateRect, backgrounds as one from CreateStretched, and then get their image,
 * text or button component. The functions keep no state between calls and return references to
 * what they made.
 */
#include "content/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>

#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

engine::GameObject& CreateMainCamera() {
    engine::GameObject& go = engine::GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 0, -10});
    auto& camera = go.AddComponent<engine::Camera>();
    // This is half the view height, so the view is 14.4 world units tall. On a 16:9 screen the
    // canvas's 720 units span it, which makes 50 canvas units to one world unit.
    camera.SetOrthographicSize(kit::CameraSize);
    camera.SetBackgroundColor(kit::Sky);
    return go;
}

}  // namespace content

namespace content::kit {

// Turns i/n into a hue from 0 to 6 and picks two channels by its whole part. For i = 1, n = 10 the
// hue is 0.6, so case 0 gives (1, 0.6, 0), and the blend makes it (1, 0.74, 0.35). An n of 0
// counts as 1, which avoids dividing by zero, and i = n comes round to red again.
engine::Color Rainbow(int i, int n) {
    // Hue around the wheel at full saturation and a light value: cheerful, readable.
    const float h = 6.0f * static_cast<float>(i) / static_cast<float>(std::max(1, n));
    // Rises from 0 to 1 and falls back over each two steps of hue, so neighbouring cases meet in
    // the same colour.
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h) % 6) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    const float light = 0.35f;  // blend towards white
    return {r + (1 - r) * light, g + (1 - g) * light, b + (1 - b) * light, 1};
}

engine::ui::Canvas& CreateCanvas(const std::string& name, engine::Camera& camera,
                                 int sortingOrder) {
    engine::GameObject& go = engine::GameObject::Create(name);
    auto& canvas = go.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = go.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(ReferenceResolution);
    // Half way between matching the width (0) and the height (1), so both count equally when the
    // screen is not 16:9.
    scaler.SetMatchWidthOrHeight(0.5f);
    // Placed now for the settings above (the renderer lays canvases out each
    // frame; headless runs without it still get the right placement).
    canvas.UpdateLayout();
    return canvas;
}

// Both anchors are the same point, so the element keeps its size whatever the parent's. With
// anchor {1, 1}, offset {-90, -90} and size 130, the centre lies 90 in from the parent's top-right
// corner and the edges 25 in.
engine::ui::RectTransform& CreateRect(engine::Transform& parent, const std::string& name,
                                      engine::Vector2 anchor, engine::Vector2 offset,
                                      engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto& rect = go.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
    return rect;
}

engine::ui::RectTransform& CreateStretched(engine::Transform& parent, const std::string& name) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto& rect = go.AddComponent<engine::ui::RectTransform>();
    // With the anchors at opposite corners the size delta is a difference from the parent's size,
    // so zero means an exact fit.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

engine::GameObject& CreateBackground(engine::Transform& parent, engine::Color colour) {
    engine::GameObject& go = CreateStretched(parent, "Background").gameObject();
    auto& image = go.AddComponent<engine::ui::Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(false);
    return go;
}

engine::GameObject& CreateEmoji(engine::Transform& parent, const std::string& name,
                                const std::string& emoji, engine::Vector2 anchor,
                                engine::Vector2 offset, engine::Vector2 size) {
    engine::GameObject& go = CreateRect(parent, name, anchor, offset, size).gameObject();
    auto& image = go.AddComponent<engine::ui::Image>(
        engine::Sprite::FromEmoji(emoji, static_cast<int>(std::max(size.x, size.y))));
    image.SetPreserveAspect(true);
    // A button's picture lies over its coloured shape; taking no touches, it leaves them to the
    // shape beneath.
    image.SetRaycastTarget(false);
    return go;
}

engine::GameObject& CreateLabel(engine::Transform& parent, const std::string& name,
                                const std::string& text, int fontSize, engine::Color colour,
                                engine::Vector2 anchor, engine::Vector2 offset,
                                engine::Vector2 size) {
    engine::GameObject& go = CreateRect(parent, name, anchor, offset, size).gameObject();
    auto& label = go.AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetColor(colour);
    label.SetRaycastTarget(false);
    return go;
}

// Draws a white rounded shape tinted with the colour, then adds a picture, a label, both or
// neither, depending on which strings are empty. The shorter side sets the proportions: a 225 by
// 100 button gets a corner radius of 25 and an inner size of 70.
engine::ui::Button& CreateButton(engine::Transform& parent, const std::string& name,
                                 engine::Color colour, engine::Vector2 anchor,
                                 engine::Vector2 offset, engine::Vector2 size,
                                 const std::string& emoji, const std::string& label, int fontSize) {
    engine::GameObject& go = CreateRect(parent, name, anchor, offset, size).gameObject();
    const int radius = static_cast<int>(std::min(size.x, size.y) * 0.25f);
    auto& image = go.AddComponent<engine::ui::Image>(engine::Sprite::RoundedRect(
        static_cast<int>(size.x), static_cast<int>(size.y), radius, engine::Color::white()));
    image.SetColor(colour);
    auto& button = go.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&image);
    const float inner = std::min(size.x, size.y) * 0.7f;
    if (!emoji.empty() && label.empty()) {
        CreateEmoji(go.transform(), "Picture", emoji, {0.5f, 0.5f}, {0, 0}, {inner, inner});
    } else if (!emoji.empty()) {
        // With both, the picture shrinks and moves up to make room for the label. On a 300 by 300
        // button the picture is 126 wide and 54 above the centre, while the label is 135 tall and
        // 66 below it.
        CreateEmoji(go.transform(), "Picture", emoji, {0.5f, 0.5f}, {0, size.y * 0.18f},
                    {inner * 0.6f, inner * 0.6f});
        CreateLabel(go.transform(), "Label", label, fontSize, engine::Color::FromBytes(60, 40, 90),
                    {0.5f, 0.5f}, {0, -size.y * 0.22f}, {size.x, size.y * 0.45f});
    } else if (!label.empty()) {
        CreateLabel(go.transform(), "Label", label, fontSize, engine::Color::FromBytes(60, 40, 90),
                    {0.5f, 0.5f}, {0, 0}, size);
    }
    return button;
}

}  // namespace content::kit
