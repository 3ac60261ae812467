/*
 * Asks each non-null clip to decode early, when the component awakes.
 */
#include "minigames/shared/ClipsAhead.h"

namespace minigames {

void ClipsAhead::Awake() {
    for (const auto& clip : clips)
        if (clip) clip->DecodeAhead();
}

}  // namespace minigames
