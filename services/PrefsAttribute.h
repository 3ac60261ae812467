// The two persistent sound switches.
#pragma once

/// A persistent on/off preference; also the index into the key table.
enum class PrefsAttribute {
    MusicStatus = 0,   ///< background music, key "music"
    SoundsStatus = 1,  ///< sound effects, key "sounds"
};
