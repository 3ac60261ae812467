// The template builders of the mini-games, one per game (each in its own
// file of content/games/). The table in GameTemplates.cpp names them. Each
// is a piecewise build (engine/core/TemplateBuild.h): the first one to end
// makes the template, every later one returns it.
#pragma once

#include "engine/core/TemplateBuild.h"

namespace content {

/// Rope letters (a sorting game, both forms of the letter).
engine::TemplateBuild RopeLettersGameTemplate();

}  // namespace content
