// The jigsaw-car game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The jigsaw-car game (an object game, either case), built from the jigsaw
/// and words tables; null, with one error line naming the bad entry, when a
/// table cannot be used.
engine::TemplateBuild JigsawGameTemplate();

}  // namespace content
