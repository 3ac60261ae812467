// Cameras: orthographic views of the 2D world. A camera looks along +z from
// its transform's position (rotation about z turns the view); its view is
// 2 x orthographicSize world units high and aspect times that wide. Each
// frame every enabled camera draws, lowest depth first, into its render
// target or the screen; canvases in camera mode draw over their camera's
// world, overlay canvases over everything.
//
// Screen points are pixels with the origin at the bottom-left, y up;
// viewport points run 0-1 over the camera's view. For screen-to-world the
// input z is the distance from the camera (it does not move x and y of an
// orthographic view) and the result's z is the camera's z plus that distance.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ChangeStamp.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RenderTexture;

/// What a camera does with its target before drawing.
enum class CameraClearFlags { SolidColor, Nothing };

/// A component on a camera's object that draws after that camera has drawn
/// (into render targets through Graphics, say): the renderer calls it when
/// the camera has finished its frame, and after every Camera::Render().
class ICameraPostRender {
public:
    virtual ~ICameraPostRender() = default;
    /// Called once the camera has drawn, for enabled components on an active
    /// object; the active Graphics target and view may be changed freely.
    virtual void OnPostRender(Camera& camera) = 0;
};

/// An orthographic view of the world.
class Camera final : public ComponentOf<Camera> {
public:
    Camera() = default;
    Camera(const Camera& o);
    ~Camera() override;

    /// The first enabled camera, on an active object, tagged "MainCamera"; null when none.
    static Camera* main();
    /// Every enabled camera on an active object, in drawing order (depth, then creation).
    static std::vector<Camera*> allCameras();

    /// Half the view height, world units (default 5).
    float orthographicSize() const { return _size; }
    void SetOrthographicSize(float size) {
        _size = size > 1e-6f ? size : 1e-6f;
        ChangeStamp::Advance();  // screen-camera canvases fill the view
    }
    /// Width over height of the view: the target's own unless set.
    float aspect() const;
    /// Fixes the aspect (the view is stretched to the target when it differs).
    void SetAspect(float aspect) {
        _aspect = aspect > 0 ? aspect : 0;
        ChangeStamp::Advance();
    }
    /// Returns to the target's aspect.
    void ResetAspect() {
        _aspect = 0;
        ChangeStamp::Advance();
    }
    /// Always true: the engine's cameras are orthographic.
    bool orthographic() const { return true; }

    /// Colour the target is cleared to (SolidColor).
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    CameraClearFlags clearFlags() const { return _clear; }
    void SetClearFlags(CameraClearFlags f) { _clear = f; }
    /// Bit i set: objects on layer i are drawn (default: all).
    uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    /// Cameras draw in increasing depth.
    float depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    /// The target drawn into instead of the screen (null: the screen).
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) {
        _target = std::move(target);
        ChangeStamp::Advance();
    }

    /// Size of what the camera draws into, pixels (its target or the screen).
    int pixelWidth() const;
    int pixelHeight() const;

    /// World point to screen pixels (z: distance in front of the camera).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels to a world point (see the header note on z).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Viewport point (0-1) to a world point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// World point to a viewport point (0-1 inside the view).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Screen pixels to a viewport point.
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    /// Viewport point to screen pixels.
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The world rectangle the camera sees (axis-aligned box around the view).
    Rect visibleWorldRect() const;

    /// Draws the camera now into its target (or the screen), whether or not
    /// it is enabled: a disabled camera draws only when asked this way.
    /// False without a graphics device.
    bool Render();
    /// Takes every setting of another camera (not its placement).
    void CopyFrom(const Camera& other);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "Camera"; }

private:
    float _size = 5;
    float _aspect = 0;
    Color _background{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags _clear = CameraClearFlags::SolidColor;
    uint32_t _cullingMask = 0xFFFFFFFFu;
    float _depth = 0;
    std::shared_ptr<RenderTexture> _target;
};

}  // namespace engine
