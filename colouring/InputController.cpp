/*
 * Turns mouse or touch movement into a queue of stamp positions for one picture at a time. A press
 * or a drag onto a picture goes through Begin, which makes it active, announces the stroke and
 * queues the first point; Follow adds evenly spaced points as the pointer moves, and EndStroke has
 * them drawn and announces the end. The queue in _points belongs to the single picture in
 * _pointsOwner, and drawPending is called to empty it before a stroke starts or ends. Screen
 * positions stay in pixels until CreateStamp converts them.
 */
#include "colouring/InputController.h"

#include <algorithm>
#include <cmath>

#include "colouring/Paintable.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace colouring {

namespace {
// Spacing used when `steps` is not positive, so that a long move stays bounded.
constexpr float SmallestStep = 0.5f;
}  // namespace

InputController::InputController(const InputController& o)
    : engine::ComponentOf<InputController>(o),
      isEnabled(o.isEnabled),
      isContinuous(o.isContinuous),
      steps(o.steps),
      layer(o.layer) {}

engine::Event<>& InputController::OnFoundPaintable() {
    static engine::Event<> event;
    return event;
}

engine::Event<Paintable*>& InputController::OnStrokeEnded() {
    static engine::Event<Paintable*> event;
    return event;
}

void InputController::EndStroke() {
    Paintable* surface = _active.get();
    if (!surface) return;
    // Queued points are drawn while the surface is still active. It is cleared before the event
    // fires, so listeners get the picture as the argument and a second EndStroke does nothing.
    if (!_points.empty() && drawPending) drawPending();
    _active.Reset();
    OnStrokeEnded().Invoke(surface);
}

Paintable* InputController::ActivePaintable() const {
    return _active.get();
}
Paintable* InputController::PrevPaintable() const {
    return _prev.get();
}
Paintable* InputController::LastPaintable() const {
    return _last.get();
}
Paintable* InputController::PointsPaintable() const {
    // The owner stays set after the queue empties, so it counts only while points are waiting.
    // HistoryController relies on this to keep a stroke open until its last stamps are drawn.
    return _points.empty() ? nullptr : _pointsOwner.get();
}

engine::Vector2 InputController::Curve(float t, engine::Vector2 p0, engine::Vector2 p1,
                                       engine::Vector2 p2) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void InputController::Start() {
    _mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    _renderCamera = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
    _points.clear();
    _started = true;
}

bool InputController::Ready() const {
    // The cameras are looked up once, in Start; if one is destroyed later, Update stops handling
    // input.
    return _started && _mainCamera && _renderCamera;
}

void InputController::Update() {
    if (!Ready()) return;
    if (engine::Application::isMobilePlatform())
        TouchStep();
    else
        MouseStep();
}

void InputController::MouseStep() {
    if (!isEnabled) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    const bool down = engine::Input::GetMouseButtonDown(0);
    if (down) {
        _prevMousePos = _currMousePos = {pointer.x, pointer.y, 0};
        FindPaintable(pointer.XY(), layer);
    }
    // The press frame is left out because FindPaintable has already placed its stamp. A press that
    // hit no picture can still start a stroke here once the pointer is dragged onto one.
    if (isContinuous && engine::Input::GetMouseButton(0) && !down) Follow(pointer.XY(), layer);
    if (engine::Input::GetMouseButtonUp(0)) EndStroke();
}

void InputController::TouchStep() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        _prevMousePos = _currMousePos = {touch.position.x, touch.position.y, 0};
        FindPaintable(touch.position, engine::Physics2D::DefaultRaycastLayers);
    }
    if (isContinuous && touch.phase == engine::TouchPhase::Moved)
        Follow(touch.position, engine::Physics2D::DefaultRaycastLayers);
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        EndStroke();
}

Paintable* InputController::PaintableAt(engine::Vector2 screen, uint32_t mask) const {
    const engine::Vector3 world = _mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.XY(), mask);
    if (!hit) return nullptr;
    Paintable* found = hit->gameObject().GetComponent<Paintable>();
    return found && found->Buffer() ? found : nullptr;
}

void InputController::FindPaintable(engine::Vector2 screen, uint32_t mask) {
    if (Paintable* found = PaintableAt(screen, mask)) Begin(*found, screen);
}

void InputController::Follow(engine::Vector2 curr, uint32_t mask) {
    const engine::Vector2 prev = _prevMousePos.XY();
    Paintable* over = PaintableAt(curr, mask);
    if (over && over != _active.get()) {
        // The entry point: the last point outside `over` and the first inside
        // close in on its edge (to a fraction of a pixel on any move).
        engine::Vector2 outside = prev, inside = curr;
        // Halves the gap until it is at most half a pixel: 100 pixels take 8 rounds, and 12 rounds
        // are enough for 2048. `inside` starts on `over` and moves only to points that hit it, so
        // Begin gets a point on the picture.
        for (int i = 0; i < 12 && engine::Vector2::Distance(outside, inside) > 0.5f; ++i) {
            const engine::Vector2 mid = (outside + inside) * 0.5f;
            (PaintableAt(mid, mask) == over ? inside : outside) = mid;
        }
        if (_active) {
            // The old picture is painted up to the point where the stroke left it.
            _currMousePos = {inside.x, inside.y, 0};
            CreateStamps();
            EndStroke();
        }
        Begin(*over, inside);
    }
    _currMousePos = {curr.x, curr.y, 0};
    // While the pointer is over no picture, the active one goes on receiving points, so a stroke
    // may leave it and come back without being split. After a change of picture this covers the
    // stretch from the entry point to the pointer.
    if (_active) CreateStamps();
    _prevMousePos = _currMousePos;
}

void InputController::Begin(Paintable& surface, engine::Vector2 screen) {
    Paintable* found = &surface;
    // The previous stroke's points are drawn before this stroke's start is
    // announced (and its undo snapshot taken); points that could not be drawn
    // never move to another surface.
    if (!_points.empty() && drawPending) drawPending();
    if (!_points.empty() && _pointsOwner.get() != found) _points.clear();
    _prev = _active;
    // The surface must be set before the event, which carries no argument: HistoryController asks
    // for ActivePaintable in its handler. The first stamp is queued after it, so the snapshot
    // precedes the stroke.
    _active = engine::Ref<Paintable>(found);
    _last = _active;
    OnFoundPaintable().Invoke();
    _prevMousePos = _currMousePos = {screen.x, screen.y, 0};
    CreateStamp(_currMousePos);
}

void InputController::CreateStamp(engine::Vector3 screen) {
    Paintable* active = _active.get();
    engine::SpriteRenderer* renderer = active ? active->Renderer() : nullptr;
    if (!renderer || !Ready()) return;
    _wHeight = 2 * _renderCamera->orthographicSize();
    _wWidth = _wHeight * _renderCamera->aspect();
    _worldPos = _mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vector3 size = renderer->bounds().size();
    if (size.x <= 0 || size.y <= 0) return;
    // Scales the offset from the picture's position so that the picture's size fills the render
    // camera's view. With a view 10 wide and a picture 4 wide the factor is 2.5, and a point 2 to
    // the right of the position lands at 5, the view's edge.
    _offsetX = _wWidth / size.x;
    _offsetY = _wHeight / size.y;
    const engine::Vector3 at = active->transform().position();
    _worldPos.x = (_worldPos.x - at.x) * _offsetX;
    _worldPos.y = (_worldPos.y - at.y) * _offsetY;
    _worldPos.z = _renderCamera->orthographicSize();
    if (_points.empty() || _pointsOwner.get() != active) {
        _points.clear();
        _pointsOwner = engine::Ref<Paintable>(active);
    }
    _points.push_back(_worldPos);
}

void InputController::CreateStamps() {
    const engine::Vector2 prev = _prevMousePos.XY(), curr = _currMousePos.XY();
    const float d = engine::Vector2::Distance(prev, curr);
    const float step = steps > 0 ? steps : SmallestStep;
    // A move of 10 with steps of 4 gives n = 3 and points at 0, 3.33 and 6.67. The end point is
    // left out, as the next segment starts there. Without movement n is 0 and the loop never
    // divides by it.
    const int n = static_cast<int>(std::ceil(d / step));
    // With the control point halfway, Curve reduces to a straight line with even spacing: at t =
    // 0.25 the weights come to 0.75 of prev and 0.25 of curr.
    const engine::Vector2 mid = (prev + curr) * 0.5f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const engine::Vector2 p = Curve(t, prev, mid, curr);
        CreateStamp({p.x, p.y, 0});
    }
}

}  // namespace colouring
