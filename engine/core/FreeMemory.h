// Handing the allocator's free pages back to the system once a large part
// of the game's objects went (a closed scene, a finished mini-game): their
// memory lies free between blocks still in use, and without this the
// process keeps it resident and grows with every screen it has shown.
#pragma once

namespace engine {

/// Sets the allocator up for a long run with a few threads: two arenas
/// (the main thread and the background threads share the second), and
/// blocks of 1 MiB and more (pictures, decoded sounds) in mappings of their
/// own, given back the moment they are freed. Call first thing in main(),
/// before any thread starts.
/// True when the allocator took the settings (glibc only).
bool ConfigureAllocator();
/// Blocks of this size and more get mappings of their own.
inline constexpr int MappedBlockBytes = 1 << 20;

/// Returns the whole free pages of every allocation arena to the system.
/// Takes a millisecond or so; call it where a frame may take longer anyway.
/// True when some memory went back (glibc only).
bool ReturnFreeMemory();

}  // namespace engine
