/*
 * Builds tweens of colour, alpha and rectangle placement by handing ColorTo, Float and VectorTo a
 * way to read and write the component. The public functions pick the component type or the
 * property, and the helpers in the unnamed namespace make the closures. Each closure tests its
 * weak ref first, because the tween follows the game object, which can outlive one of its
 * components.
 */
#include "engine/animation/ColorTweens.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

namespace {
// A colour tween through a weak ref, so a destroyed component is never touched.
template <class T>
Tween ColorOf(T& target, engine::Color end, float duration) {
    Ref<T> ref(&target);
    return ColorTo(
        target.gameObject(), [ref]() { return ref ? ref->color() : engine::Color::clear(); },
        [ref](engine::Color c) {
            if (T* t = ref.get()) t->SetColor(c);
        },
        end, duration);
}

// Runs Float from 0 to 1 and blends the alpha itself: from 0.2 towards 1, progress 0.5 writes 0.6.
// The other channels are read afresh at each write, so they may change while the fade runs.
template <class T>
Tween FadeOf(T& target, float alpha, float duration) {
    // The end colour keeps the colour of when the tween begins (read then, not now).
    Ref<T> ref(&target);
    return Float(&target.gameObject(), 0, 1, duration,
                 [ref, alpha, start = std::make_shared<float>(-1.0f)](float t) mutable {
                     T* g = ref.get();
                     if (!g) return;
                     engine::Color c = g->color();
                     // A negative start means not read yet. It sits behind a shared_ptr so that
                     // copies of the closure agree on one start.
                     if (*start < 0) *start = c.a;
                     g->SetColor(c.WithAlpha(*start + (alpha - *start) * t));
                 });
}

// Carries one-axis and two-axis properties alike as a Vector3, so one path serves them all; the
// setters ignore the components they do not use.
Tween Vector(ui::RectTransform& rect, Vector3 end, float duration,
             std::function<Vector3(const ui::RectTransform&)> get,
             std::function<void(ui::RectTransform&, Vector3)> set) {
    Ref<ui::RectTransform> ref(&rect);
    return VectorTo(
        rect.gameObject(), [ref, get]() { return ref ? get(*ref) : Vector3{}; },
        [ref, set](Vector3 v) {
            if (ui::RectTransform* r = ref.get()) set(*r, v);
        },
        end, duration);
}
}  // namespace

Tween Color(SpriteRenderer& r, engine::Color end, float d) {
    return ColorOf(r, end, d);
}
Tween Fade(SpriteRenderer& r, float a, float d) {
    return FadeOf(r, a, d);
}
Tween Color(TextMesh& l, engine::Color end, float d) {
    return ColorOf(l, end, d);
}
Tween Fade(TextMesh& l, float a, float d) {
    return FadeOf(l, a, d);
}
Tween Color(ui::Graphic& g, engine::Color end, float d) {
    return ColorOf(g, end, d);
}
Tween Fade(ui::Graphic& g, float a, float d) {
    return FadeOf(g, a, d);
}

Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration) {
    return Vector(
        rect, Vector3(end.x, end.y, 0), duration,
        [](const ui::RectTransform& r) { return Vector3(r.anchoredPosition()); },
        [](ui::RectTransform& r, Vector3 v) { r.SetAnchoredPosition(v.XY()); });
}

Tween AnchorPosX(ui::RectTransform& rect, float end, float duration) {
    return Vector(
        rect, Vector3(end, 0, 0), duration,
        [](const ui::RectTransform& r) { return Vector3(r.anchoredPosition().x, 0, 0); },
        [](ui::RectTransform& r, Vector3 v) {
            // y is taken from the rectangle at each write, so an AnchorPosY tween can run
            // alongside this one.
            r.SetAnchoredPosition({v.x, r.anchoredPosition().y});
        });
}

Tween AnchorPosY(ui::RectTransform& rect, float end, float duration) {
    return Vector(
        rect, Vector3(0, end, 0), duration,
        [](const ui::RectTransform& r) { return Vector3(0, r.anchoredPosition().y, 0); },
        [](ui::RectTransform& r, Vector3 v) {
            r.SetAnchoredPosition({r.anchoredPosition().x, v.y});
        });
}

Tween SizeDelta(ui::RectTransform& rect, Vector2 end, float duration) {
    return Vector(
        rect, Vector3(end.x, end.y, 0), duration,
        [](const ui::RectTransform& r) { return Vector3(r.sizeDelta()); },
        [](ui::RectTransform& r, Vector3 v) { r.SetSizeDelta(v.XY()); });
}

}  // namespace engine::Tweens
