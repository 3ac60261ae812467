// The jigsaw-car game's template (an object-slot game, either case).
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// The game template, built on the first call from the jigsaw and words
/// tables (null, with one error line naming the bad entry, when a table
/// cannot be used).
engine::GameObject* JigsawGameTemplate();

}  // namespace content
