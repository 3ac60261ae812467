// One entry of the facade's shared-sound table.
#pragma once

#include <memory>

#include "engine/media/AudioClip.h"
#include "services/CommonSound.h"

/// A shared sound and the clip it plays (null: the sound is silent).
struct AudioPairs {
    /// Which shared sound this entry serves.
    CommonSound name = CommonSound::ButtonClick;
    /// The clip played for it.
    std::shared_ptr<engine::AudioClip> audioClip;
};
