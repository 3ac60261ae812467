// The pop-the-balls game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// Pop the balls (variant 1 of both tapping slots, in the slot's case).
engine::TemplateBuild BallsGameTemplate();

}  // namespace content
