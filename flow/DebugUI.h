// The game screen's debug overlay: a grid of buttons, one per mini-game
// template (and "SmallTracing"), each bound to GameScreenHandler's
// LoadGameByName, for trying single mini-games. The grid is hidden unless
// the run was started with the debug grid switched on.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The debug overlay of the game screen.
class DebugUI final : public engine::ComponentOf<DebugUI> {
public:
    /// The names the grid's buttons pass to LoadGameByName, in grid order.
    static constexpr std::array<std::string_view, 10> GridGames{
        "UpperTappingGame_0", "UpperTappingGame_1", "TracingGame_0",      "SmallTracing",
        "UpperObjectGame_0",  "LowerTappingGame_0", "LowerTappingGame_1", "LowerObjectGame_0",
        "SortingGame_0",      "SortingGame_1"};

    /// The panel of debug buttons (set up by the scene).
    engine::Ref<engine::GameObject> grid;

    /// Shows this overlay's grid.
    void ShowGrid();
    /// Hides the grid of the last overlay that started (nothing when none did).
    static void HideGrid();
    /// The last overlay that started (null when it is gone).
    static DebugUI* Instance();

    /// Becomes the last started overlay; shows or hides the grid by the start options.
    void Start() override;

private:
    static inline engine::Ref<DebugUI> _instance;
};
