// One named effect clip of the sound registry.
#pragma once

#include <memory>
#include <string>

#include "engine/media/AudioClip.h"

/// A clip and the name the game asks for it by ("click", "victory_1", ...).
struct SoundInfo {
    /// The name the clip is looked up by.
    std::string name;
    /// The clip (null: the name is known but silent).
    std::shared_ptr<engine::AudioClip> clip;
};
