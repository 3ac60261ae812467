// The egg tapping game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The egg tapping game (both tapping slots, either case).
engine::TemplateBuild EggGameTemplate();

}  // namespace content
