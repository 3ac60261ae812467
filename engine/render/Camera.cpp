/*
 * Converts points between world, viewport and screen pixels for a 2D camera, and keeps the list of
 * enabled cameras that main and allCameras search. World and screen points are converted by way of
 * viewport space, using the camera's placement, half height and aspect. The pixel size comes from
 * the render target if there is one, else from Screen, so results change when either is resized.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/RenderPipeline.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}

// The camera's placement: position and z rotation, no scale.
Affine2D Placement(const Camera& c) {
    const Transform& t = c.transform();
    return Affine2D::TRS(t.position().XY(), t.rotationZ(), {1, 1});
}
}  // namespace

// A copy shares the source's render target and enters the enabled list only when its own OnEnable
// runs.
Camera::Camera(const Camera& o)
    : ComponentOf<Camera>(o),
      _size(o._size),
      _aspect(o._aspect),
      _background(o._background),
      _clear(o._clear),
      _cullingMask(o._cullingMask),
      _depth(o._depth),
      _target(o._target) {}

// Removes the camera even if OnDisable did not run, so the list never keeps a pointer to a
// destroyed one.
Camera::~Camera() {
    std::erase(Enabled(), this);
}

void Camera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end())
        Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

// Searches in the order the cameras were enabled, not by depth: of several that qualify, the one
// enabled earliest wins.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject().activeInHierarchy() && c->gameObject().CompareTag("MainCamera") &&
            !c->isDestroyRequested())
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled() && !c->isDestroyRequested()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth() != b->depth()) return a->depth() < b->depth();
        return a->sequence() < b->sequence();
    });
    return out;
}

int Camera::pixelWidth() const {
    return _target ? _target->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return _target ? _target->height() : Screen::height();
}

float Camera::aspect() const {
    if (_aspect > 0) return _aspect;
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

// Moves the point into the camera's own frame, then scales the view to 0-1. With size 5, a 1280 x
// 720 screen and an unrotated camera at the origin, world (5, 0) gives x = 5 / 17.78 + 0.5 =
// 0.78125 and y = 0.5, which is pixel (1000, 360).
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector2 l = Placement(*this).Inverse().Apply(world.XY());
    const float halfW = _size * aspect();
    return {l.x / (2 * halfW) + 0.5f, l.y / (2 * _size) + 0.5f, world.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const float halfW = _size * aspect();
    const Vector2 l{(2 * v.x - 1) * halfW, (2 * v.y - 1) * _size};
    const Vector2 w = Placement(*this).Apply(l);
    return {w.x, w.y, transform().position().z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(std::max(1, pixelWidth())),
            s.y / static_cast<float>(std::max(1, pixelHeight())), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

// All four corners are needed because the view may be rotated: turned by 90 degrees, a view 16
// wide and 10 high has a box 10 wide and 16 high.
Rect Camera::visibleWorldRect() const {
    const Vector3 c[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                          ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
    return BoundingRect(c, 4);
}

bool Camera::Render() {
    return detail::RenderCamera(*this, detail::ScreenTarget());
}

void Camera::CopyFrom(const Camera& o) {
    _size = o._size;
    _aspect = o._aspect;
    _background = o._background;
    _clear = o._clear;
    _cullingMask = o._cullingMask;
    _depth = o._depth;
    _target = o._target;
}

}  // namespace engine
