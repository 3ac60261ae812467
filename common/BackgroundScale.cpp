/*
 * Looks up the main camera once and passes it, with the background object, to the fitting helper.
 */
#include "common/BackgroundScale.h"

#include "common/detail/BackgroundFit.h"

void BackgroundScale::Start() {
    cam = engine::Ref<engine::Camera>(engine::Camera::main());
    common_detail::FitBackgroundToCamera(cam.get(), backgroundImage.get(),
                                         "BackgroundScale on '" + name() + "'");
}
