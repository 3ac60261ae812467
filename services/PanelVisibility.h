// The two poses of an animated panel on the common canvas.
#pragma once

/// Target state of a panel animation; also the index into the pose table.
enum class PanelVisibility {
    Show = 0,  ///< dropped in over the darkened background
    Hide = 1,  ///< fallen out below the screen, switched off
};
