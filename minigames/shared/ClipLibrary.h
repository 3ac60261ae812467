// Where the games' template builders find the game's clips by name (an
// instruction, a victory sound). The clips live in the game's audio
// library, which the set-up owns; it hands a finder in when it registers
// the templates, so the builders need nothing above this layer. With no
// finder handed in there is no library: every lookup gives null.
//
//     minigames::SetClipFinder([](std::string_view name) { return library->Find(name); });
//     manager.instructionClip = minigames::LibraryClip("boat_instruction1");
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/media/AudioClip.h"

namespace minigames {

/// Finds the library's clip of a name (null when it has none).
using ClipFinder = std::function<std::shared_ptr<engine::AudioClip>(std::string_view name)>;

/// Hands in the game's library (null: none).
void SetClipFinder(ClipFinder finder);
/// True when a library was handed in.
bool HasClipLibrary();
/// The library's clip of that name; null when it has none or there is no library.
std::shared_ptr<engine::AudioClip> LibraryClip(std::string_view name);

}  // namespace minigames
