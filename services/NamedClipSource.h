// What the services layer needs from the game's sound registry: a clip by
// name. The registry component implements it; the services find it among
// the loaded objects, so they need no link to the layer that defines it.
#pragma once

#include <memory>
#include <string>

#include "engine/media/AudioClip.h"

/// A component that gives named effect clips ("transition", "click", ...).
class NamedClipSource {
public:
    virtual ~NamedClipSource() = default;
    /// The clip registered under the name, or null (the source logs the miss).
    virtual std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& clipName) = 0;
};
