/*
 * Creates the interface objects that panels are assembled from. Element and Filling make a child
 * object with its rectangle; the image, label, button and emoji builders then add components to
 * such an object. Each call returns the piece a caller may want to adjust or remember. Labels and
 * emoji pictures let touches through, which leaves a button's own image to receive them.
 */
#include "content/services/PanelKit.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::panels {
namespace {

// Built on the first call and then shared by every rounded image, so colour is set on each Image
// and the sprite itself must stay unchanged.
std::shared_ptr<engine::Sprite> Rounded() {
    static std::shared_ptr<engine::Sprite> sprite = engine::Sprite::RoundedRect(96, 96, 32);
    return sprite;
}

}  // namespace

// Looks for an existing rectangle first, so a second call on the same object, as BuildChart makes
// for its bars, returns the one Element already placed.
engine::ui::RectTransform& Rect(engine::GameObject& go) {
    if (auto* r = go.GetComponent<engine::ui::RectTransform>()) return *r;
    return go.AddComponent<engine::ui::RectTransform>();
}

engine::GameObject& Element(const std::string& name, engine::Transform& parent,
                            engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    engine::ui::RectTransform& r = Rect(go);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return go;
}

engine::GameObject& Filling(const std::string& name, engine::Transform& parent) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    Rect(go).Stretch();
    return go;
}

engine::ui::Image& RoundedImage(engine::GameObject& go, engine::Color colour) {
    engine::ui::Image& image = go.AddComponent<engine::ui::Image>(Rounded());
    image.SetType(engine::ui::ImageType::Sliced);
    image.SetColor(colour);
    return image;
}

engine::ui::Text& Label(engine::GameObject& go, const std::string& text, int size,
                        engine::Color colour, engine::TextAnchor anchor) {
    engine::ui::Text& label = go.AddComponent<engine::ui::Text>(text);
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetAlignment(anchor);
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(const std::string& name, engine::Transform& parent,
                               engine::Vector2 position, engine::Vector2 size, engine::Color colour,
                               const std::string& text, int fontSize) {
    engine::GameObject& go = Element(name, parent, position, size);
    RoundedImage(go, colour);
    engine::ui::Button& button = go.AddComponent<engine::ui::Button>();
    // The text goes on a child named "Label" that fills the button; BuildParentPageButton finds it
    // by that name to move it.
    Label(Filling("Label", go.transform()), text, fontSize, engine::Color::white())
        .SetFontStyle(engine::FontStyle::Bold);
    return button;
}

engine::GameObject& Emoji(const std::string& name, engine::Transform& parent,
                          const std::string& emoji, engine::Vector2 position, float size) {
    engine::GameObject& go = Element(name, parent, position, {size, size});
    // The picture is drawn at the size cut down to a whole number, while the rectangle keeps the
    // exact float.
    auto& image = go.AddComponent<engine::ui::Image>(
        engine::Sprite::FromEmoji(emoji, static_cast<int>(size)));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return go;
}

}  // namespace content::panels
