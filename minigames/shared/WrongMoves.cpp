/*
 * Holds the one event that all callers share, constructed on the first call.
 */
#include "minigames/shared/WrongMoves.h"

namespace minigames {

engine::Event<>& WrongMoveMade() {
    static engine::Event<> event;
    return event;
}

}  // namespace minigames
