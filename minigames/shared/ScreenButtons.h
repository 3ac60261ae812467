// Where the game screen's own buttons lie in the games' world, so that a
// game can keep its pieces clear of them: a piece under the back button
// cannot be touched (the button takes the press first), and a child's tap
// aimed at it leaves the game.
#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace minigames {

/// The name of the game screen's back button.
inline constexpr const char* BackButtonName = "BackButton";

/// The back button's rectangle in world units through the main camera, as
/// the screen shows it now; nothing when the scene has no back button or
/// no main camera.
std::optional<engine::Rect> BackButtonWorldRect();

}  // namespace minigames
