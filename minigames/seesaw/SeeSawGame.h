// The see-saw case-sorting game's template builder.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// The see-saw case-sorting game (a sorting game).
engine::TemplateBuild SeeSawGameTemplate();

}  // namespace content
