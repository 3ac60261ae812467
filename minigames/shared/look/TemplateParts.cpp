/*
 * Assembles the recurring parts of game templates from engine components. Each helper adds to an
 * object the caller passes in and, apart from DecodeClipsAhead, returns what it made for further
 * changes. WorldLabel builds on Child for its canvas.
 */
#include "minigames/shared/look/TemplateParts.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/shared/ClipLibrary.h"
#include "minigames/shared/ClipsAhead.h"

namespace content {

engine::SpriteRenderer& Picture(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite,
                                const std::string& layer, int order, engine::Color colour) {
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingLayerName(layer);
    r.SetSortingOrder(order);
    r.SetColor(colour);
    return r;
}

engine::SpriteRenderer& Picture(engine::GameObject& go, std::shared_ptr<engine::Sprite> sprite,
                                int order) {
    // Neither layer nor colour is set here, so the renderer's own defaults apply.
    auto& r = go.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    r.SetSortingOrder(order);
    return r;
}

engine::GameObject& Child(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 local) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    return go;
}

engine::ui::Text& WorldLabel(engine::GameObject& parent, engine::Vector3 at, engine::Vector2 size,
                             int fontSize, int order, engine::Color colour) {
    // The canvas is sized in pixels and scaled down: a size of 3 by 1 becomes 300 by 100 pixels,
    // which at 0.01 is 3 by 1 world units again. Font sizes are therefore in canvas pixels too.
    constexpr float CanvasScale = 0.01f;
    engine::GameObject& canvasObject = Child(parent, "Canvas", at);
    canvasObject.transform().SetLocalScale({CanvasScale, CanvasScale, 1});
    canvasObject.AddComponent<engine::ui::RectTransform>().SetSizeDelta(
        {size.x / CanvasScale, size.y / CanvasScale});
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
    canvas.SetSortingOrder(order);
    engine::GameObject& labelObject =
        engine::GameObject::Create("Label", &canvasObject.transform());
    auto& rect = labelObject.AddComponent<engine::ui::RectTransform>();
    // Anchored to opposite corners with no extra size, the label fills the canvas and follows its
    // size, which keeps the text centred on the given position.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& label = labelObject.AddComponent<engine::ui::Text>("A");
    label.SetFontSize(fontSize);
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // Text wider than the canvas runs past its sides rather than wrapping onto a second line.
    label.SetHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
    label.SetRaycastTarget(false);
    label.SetColor(colour);
    return label;
}

// Adds the component even without a clip library; its list then stays empty and nothing is logged.
void DecodeClipsAhead(engine::GameObject& root, std::initializer_list<const char*> names) {
    auto& ahead = root.AddComponent<minigames::ClipsAhead>();
    if (minigames::HasClipLibrary())
        for (const char* name : names) {
            // A missing clip is reported with the root's name and skipped, so the remaining names
            // are still added. The list keeps the order of the names.
            if (auto clip = minigames::LibraryClip(name))
                ahead.clips.push_back(std::move(clip));
            else
                engine::Debug::LogError(std::string("No clip '") + name + "' to decode ahead for " +
                                        root.name());
        }
}

}  // namespace content
