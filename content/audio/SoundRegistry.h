// The sound registry object of scene 0: a long-lived object carrying the
// SoundLoader, filled from the game's audio folder.
#pragma once

#include <memory>

#include "content/audio/AudioLibrary.h"

namespace engine {
class GameObject;
}

namespace content {

/// Name of the registry's object.
inline constexpr const char* SoundRegistryObjectName = "SoundLoader";

/// Creates the registry object (surviving scene loads) with a SoundLoader
/// filled from the library, and registers the library's clips as "Audios"
/// assets. When a registry already lives (scene 0 loaded again) it is
/// returned instead and nothing is created. Null library: the shared one;
/// when it is not loaded yet it loads in the background: its clips are
/// catalogued from the manifest at once, and the registry's lists are filled
/// once they are decoded (see SoundLoader::FillLater), so building the
/// registry waits for nothing.
engine::GameObject& BuildSoundRegistry(std::shared_ptr<const AudioLibrary> library = nullptr);

}  // namespace content
