// The boat picture game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The boat picture game (an object game, the letter in the slot's case).
engine::TemplateBuild BoatGameTemplate();

}  // namespace content
