// The tangram letter game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The tangram letter game (an object game, either case), built from the
/// tangram table; null, with one error line naming the bad entry, when the
/// table cannot be used.
engine::TemplateBuild TangramGameTemplate();

}  // namespace content
