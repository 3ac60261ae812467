// The charge-the-robot game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// Charge the robot (an object game, capitals in either slot).
engine::TemplateBuild ChargeRobotGameTemplate();

}  // namespace content
