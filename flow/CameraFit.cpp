#include "flow/CameraFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"

float CameraFit::FittedSize(float aspect, float minWidth, float minHeight) {
    if (aspect <= 0) return minHeight / 2;
    return std::max(minHeight, minWidth / aspect) / 2;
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
