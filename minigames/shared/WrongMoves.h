// The one signal of a wrong move: every game answers a wrong move with the
// "try_again" clip (PlayClip(WrongClip), alone or through WrongMove), and
// playing that clip raises WrongMoveMade once. Whoever keeps count (the
// game screen's progress) subscribes; the games need nothing more.
#pragma once

#include "engine/core/Event.h"

namespace minigames {

/// Raised once for every wrong move a game answers. Main thread.
engine::Event<>& WrongMoveMade();

}  // namespace minigames
