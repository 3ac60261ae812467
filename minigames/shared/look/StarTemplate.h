// The star burst template shared by every mini-game (spawnStar).
#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// Catalogue identifier of the star template.
inline constexpr const char* StarTemplateId = "Assets/GamePrefabs/Common/Star.prefab";

/// The star (built once): a bright emoji star drawn above the pieces whose
/// StarBurst grows, spins and fades it, then removes it.
engine::GameObject& StarTemplate();

}  // namespace content
