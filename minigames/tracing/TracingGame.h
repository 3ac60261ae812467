// The tracing game's templates, built from the stroke table
// (content/data/TracingStrokes.json): "TracingGame_0" holds the
// AlphabetLoader, which gets the template of the letter played
// ("Capital_A" ... "Capital_Z", "Small_a" ... "Small_z") when it starts.
// A letter's template is made then, and only one exists at a time: making
// another destroys the previous one (its instances live on unharmed).
//
// A letter template, in letter space scaled onto the screen:
//   Body          the whole letter, pale with an outline (the shape to fill)
//   Filled        one filled picture per stroke ("Filled_1", ...), inactive
//   Scratch       the ScratchCardEffect; children "Stroke_2", ... hold the
//                 stamps of strokes 2 on (stroke 1's go under Scratch)
//   Front         the overlay: Front/Guide/Line is the first stroke's dotted guide
//   Paths         the strokes "Path_1", ...: band collider, and children
//                 Guide (dotted line from stroke 2 on, moving arrows),
//                 End (end zone), p1 (the point; "Dot" for the dot of i and j),
//                 p1temp (where the point returns), Mask (the stroke's shape,
//                 a sprite mask: the stamps show only inside the open stroke)
//   Letter        the finished letter, inactive until the end
//   Handler       the AlphabetPathHandler
#pragma once

#include "engine/core/TemplateBuild.h"
#include "minigames/tracing/TracingStrokeTable.h"

namespace engine {
class GameObject;
}

namespace content {

/// Sizes of the tracing letters, letter-space units unless said otherwise.
struct TracingSizes {
    static constexpr float CapitalScale = 0.9f;      ///< world units per letter unit, capitals
    static constexpr float SmallScale = 0.88f;       ///< world units per letter unit, small letters
    static constexpr float CapitalBaseline = -4.5f;  ///< world y of the capitals' baseline
    static constexpr float StrokeRadius = 0.62f;     ///< half-width of a drawn stroke
    static constexpr float BandRadius = 0.65f;       ///< half-width of a stroke's band collider
    static constexpr float PointRadius = 0.7f;       ///< radius of the point's collider
    static constexpr float EndRadius = 0.6f;         ///< radius of the end zone's collider
    static constexpr float DotRadius = 0.75f;        ///< radius of the drawn dot of i and j
    static constexpr float DotTapRadius = 1.0f;      ///< radius of the dot's tap collider
    static constexpr float StampRadius = 0.75f;      ///< radius of one colour stamp
};

/// The tracing game's template (built on the first call; null, with the
/// table's faults logged, when the stroke table is faulty).
engine::TemplateBuild TracingGameTemplate();

/// The template of one letter built from the table's entry (used by the
/// game template and by tests that need a letter of their own table).
engine::GameObject& BuildTracingLetter(const TracingLetter& letter, const TracingGrid& grid);

}  // namespace content
