// The upper and lower sorting game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The upper and lower sorting game (a sorting game).
engine::TemplateBuild UpperLowerGameTemplate();

}  // namespace content
