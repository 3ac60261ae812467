// Fills the facade's shared-sound table from the asset catalogue: once the
// facade's asset index is ready, each CommonSound whose clip name is
// catalogued under "Audios" is loaded and entered in commonSounds. A sound
// with no clip stays out of the table, and so stays silent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace content {

/// Loads the shared interface sounds into PluginManager::commonSounds.
class CommonSoundsLoader final : public engine::ComponentOf<CommonSoundsLoader> {
public:
    /// Starts the loading routine.
    void Start() override;

private:
    engine::Routine LoadSounds();
};

}  // namespace content
