// Every mini-game slot template the asset loader can find, in one table
// made from the game table (minigames/GameTable.h): a slot that one game
// fills gets that game's template, an object or sorting slot a loader that
// picks among the games naming it. Adding a game changes nothing here.
// A slot no game fills yet is left out (the game screen logs the unknown
// name). Names match exactly: no name may appear inside another row's
// identifier.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateBuild.h"

namespace engine {
class GameObject;
}

namespace content {

/// Starts the template's piecewise build; the build makes the template the
/// first time and returns it every later time.
using TemplateBuilder = std::function<engine::TemplateBuild()>;

/// One row of the table.
struct GameTemplate {
    std::string name;                 ///< the key the game screen asks for ("UpperTappingGame_0")
    std::vector<std::string> labels;  ///< catalogue labels
    TemplateBuilder build;
};

/// Labels of every mini-game template.
inline const std::vector<std::string> GamePrefabLabels{"GamePrefabs"};

/// Catalogue identifier of a mini-game template:
/// "Assets/GamePrefabs/Minigames/<name>.prefab".
std::string GameTemplateId(std::string_view name);

/// The table, in registration order.
const std::vector<GameTemplate>& GameTemplates();
/// The row whose name is exactly name, or null.
const GameTemplate* FindGameTemplate(std::string_view name);

/// The games the object slots pick among, in the game table's order. The
/// slot's loader builds only the game it picks.
std::vector<TemplateBuilder> ObjectGames();
/// The spoken instruction the sorting slots hold (a clip of the audio library).
inline constexpr const char* SortingInstruction = "seesaw_instruction";

/// The games the sorting slots pick among, in the game table's order; the
/// slots' SortingGameLoader holds SortingInstruction.
std::vector<TemplateBuilder> SortingGames();

/// Registers every row that has a builder, plus the star template.
/// Templates are built on their first load, piece by piece within the
/// asset loader's build budget.
void RegisterGameTemplates();

}  // namespace content
