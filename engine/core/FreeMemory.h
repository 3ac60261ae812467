// Handing the allocator's free pages back to the system once a large part
// of the game's objects went (a closed scene, a finished mini-game): their
// memory lies free between blocks still in use, and without this the
// process keeps it resident and grows with every screen it has shown.
#pragma once

namespace engine {

/// Returns the whole free pages of every allocation arena to the system.
/// Takes a millisecond or so; call it where a frame may take longer anyway.
void ReturnFreeMemory();

}  // namespace engine
