// The see-saw case-sorting game's template and the sorting slots' templates.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

/// The spoken instruction the sorting slots hold.
inline constexpr const char* SortingInstruction = "seesaw_instruction";

/// The see-saw game template (built on the first call).
engine::GameObject* SeeSawGameTemplate();
/// A sorting slot's template: a SortingGameLoader that picks one of the
/// games (absent entries are left out) and holds the slot's instruction.
engine::GameObject& SortingSlotTemplate(const std::string& name,
                                        std::vector<engine::GameObject*> games);

}  // namespace content
