// Shared interface sounds. Which clip each one plays is set up in the
// facade's commonSounds list.
#pragma once

/// A sound shared by the screens and panels.
enum class CommonSound {
    PlayButtonClick = 0,  ///< the main screen's play button
    ButtonClick = 1,      ///< every other button
    Error = 2,            ///< a refused answer (parental gate)
    PencilPick = 3,       ///< a pencil picked up
};
