// The rope letters game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// Rope letters (a sorting game, both forms of the letter).
engine::TemplateBuild RopeLettersGameTemplate();

}  // namespace content
