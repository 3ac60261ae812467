/*
 * Fits the background once, when the component starts, and leaves a missing camera or sprite to
 * FitBackgroundToCamera to report.
 */
#include "common/RopeABC/BackgroundScale.h"

#include "common/detail/BackgroundFit.h"

namespace RopeABC {

void BackgroundScale::Start() {
    cam = engine::Ref<engine::Camera>(engine::Camera::main());
    common_detail::FitBackgroundToCamera(cam.get(), backgroundImage.get(),
                                         "RopeABC::BackgroundScale on '" + name() + "'");
}

}  // namespace RopeABC
