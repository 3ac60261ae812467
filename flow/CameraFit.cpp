#include "flow/CameraFit.h"

#include "engine/core/GameObject.h"

float CameraFit::FittedSize(float aspect, float minWidth, float minHeight) {
    // At the reference shape itself (and wider) the height decides; the small
    // margin keeps rounding of 1280/720 from nudging the size off 7.2.
    if (aspect <= 0 || minWidth / aspect <= minHeight * 1.0001f) return minHeight / 2;
    return minWidth / aspect / 2;
}

void CameraFit::Awake() {
    _camera = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
    Fit();
}

void CameraFit::Update() {
    Fit();
}

void CameraFit::Fit() {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    const float size = FittedSize(camera->aspect(), minWidth, minHeight);
    if (size != camera->orthographicSize()) camera->SetOrthographicSize(size);
}
