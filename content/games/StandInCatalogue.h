// Registers the jigsaw under the object slots' names and the see-saw's
// sorting slots, until the table of every mini-game template takes them.
#pragma once

namespace content {

/// Registers "UpperObjectGame_0", "LowerObjectGame_0", "SortingGame_0" and
/// "SortingGame_1" (label "GamePrefabs"); templates are built on first load.
void RegisterStandInCatalogue();

}  // namespace content
