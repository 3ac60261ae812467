// Stroke input: touches on phones and tablets, the left mouse button
// elsewhere. A press on a Paintable makes it the active surface, fires
// OnFoundPaintable and queues a stamp at the press; moving while held queues
// stamps along the path at most `steps` screen pixels apart. Stamp points are
// in the render camera's coordinates: the picture's world rectangle mapped
// onto the render camera's whole view, the picture's centre at (0, 0), z the
// render camera's orthographic size.
//
// A held stroke paints every picture it passes over: one that starts off
// every picture, or leaves its picture for another, starts again (with its
// own OnFoundPaintable) where it enters the next picture.
//
// Queued points remember the surface they were made on (PointsPaintable), so
// a press and release within one frame still paints that surface, and a
// stroke's points never land in the next stroke's picture.
//
// The component sits on the render camera's object with RenderingController.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace colouring {

class Paintable;

/// Turns presses and moves into stroke starts and stamp points.
class InputController final : public engine::ComponentOf<InputController> {
public:
    /// Mouse input is handled only while true (touches always are).
    bool isEnabled = true;
    /// Moving after a press adds stamps; when false only the press stamps.
    bool isContinuous = true;
    /// Largest spacing of stamps along a moving stroke, screen pixels (positive).
    float steps = 10;
    /// Layers that mouse presses search for paintables.
    uint32_t layer = 0xFFFFFFFFu;

    InputController() = default;
    InputController(const InputController& o);

    bool IsEnabled() const { return isEnabled; }
    void SetIsEnabled(bool on) { isEnabled = on; }
    bool IsContinuous() const { return isContinuous; }
    void SetIsContinuous(bool on) { isContinuous = on; }

    /// Surface of the stroke in progress; null between strokes.
    Paintable* ActivePaintable() const;
    /// ActivePaintable just before the latest press replaced it.
    Paintable* PrevPaintable() const;
    /// Surface of the latest stroke, kept after its release (null before the
    /// first stroke or once it is gone).
    Paintable* LastPaintable() const;
    /// Stamp points waiting to be drawn (render camera coordinates).
    std::vector<engine::Vector3>& Points() { return _points; }
    /// The surface the queued points were made on (null when none are queued
    /// or it is gone).
    Paintable* PointsPaintable() const;
    /// The last stamp point computed.
    engine::Vector3 worldPos() const { return _worldPos; }
    /// Width and height of the render camera's view, world units (set by the last stamp).
    float wWidth() const { return _wWidth; }
    float wHeight() const { return _wHeight; }

    /// Fired when a press finds a paintable (shared by every InputController).
    static engine::Event<>& OnFoundPaintable();
    /// Fired when a stroke ends (release, or the stroke going on in another
    /// picture), once its stamps are in the picture's buffer; the argument
    /// is the picture (shared by every InputController).
    static engine::Event<Paintable*>& OnStrokeEnded();

    /// Draws the queued points at once (RenderingController installs it); a
    /// new press calls it first so that no point is left for the next stroke.
    std::function<void()> drawPending;

    /// The quadratic Bezier point (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2.
    static engine::Vector2 Curve(float t, engine::Vector2 p0, engine::Vector2 p1,
                                 engine::Vector2 p2);

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "InputController"; }

private:
    void MouseStep();
    void TouchStep();
    // Starts a stroke on the paintable under the screen point, if any.
    void FindPaintable(engine::Vector2 screen, uint32_t mask);
    // The paintable under the screen point (null: none, or not set up).
    Paintable* PaintableAt(engine::Vector2 screen, uint32_t mask) const;
    // Starts a stroke on the surface at the screen point.
    void Begin(Paintable& found, engine::Vector2 screen);
    // A held pointer moved to curr: stamps along the way, and a stroke that
    // reaches a picture other than its own (or began off every picture)
    // goes on in the picture it entered, from the point where it entered.
    void Follow(engine::Vector2 curr, uint32_t mask);
    void CreateStamp(engine::Vector3 screen);
    void CreateStamps();
    // Draws what the stroke queued and announces its end.
    void EndStroke();
    bool Ready() const;

    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Camera> _renderCamera;
    engine::Vector3 _prevMousePos, _currMousePos, _worldPos;
    float _wWidth = 0, _wHeight = 0, _offsetX = 0, _offsetY = 0;
    engine::Ref<Paintable> _active;
    engine::Ref<Paintable> _prev;
    engine::Ref<Paintable> _pointsOwner;
    engine::Ref<Paintable> _last;
    std::vector<engine::Vector3> _points;
    bool _started = false;
};

}  // namespace colouring
