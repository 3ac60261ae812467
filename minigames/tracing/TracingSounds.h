// Clips of the tracing game, played through the services facade.
// (Private to the game until the shared mini-game kit offers the same.)
#pragma once

#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace tracing {

/// Plays the sound registry's clip of that name as an effect (nothing
/// without a facade or registry; an unknown name is logged by the registry).
void PlayClip(const std::string& name);
/// Plays a clip as an effect (nothing for null or without a facade).
void PlayClip(std::shared_ptr<engine::AudioClip> clip);
/// Plays the spoken name of the letter.
void PlayLetterName(char letter);

}  // namespace tracing
