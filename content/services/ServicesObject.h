// The set-up of the long-lived services object of scene 0: the facade and
// its handlers, the two audio players, the common canvas with the dialog,
// settings and parental-gate panels, the animated transition panel and the
// touch blocker on top of everything.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace content {

/// Animation state that slides the transition panel over the screen.
inline constexpr std::string_view TransitionCloseState = "TransitionClose";
/// Animation state that slides it away again.
inline constexpr std::string_view TransitionRevealState = "TransitionReveal";
/// Animation state the panel rests in, off screen, until the first switch.
inline constexpr std::string_view TransitionHiddenState = "TransitionHidden";
/// Seconds the closing animation takes to cover the screen.
inline constexpr float TransitionCloseSeconds = 0.4f;
/// Seconds the reveal animation takes to clear it.
inline constexpr float TransitionRevealSeconds = 0.4f;
/// Canvas units the panels are laid out for (16:9).
inline constexpr float ReferenceWidth = 1920, ReferenceHeight = 1080;

/// Catalogue names ("Audios" label) of the shared sounds, indexed by
/// CommonSound; a name with no clip leaves that sound silent.
inline constexpr std::array<std::string_view, 4> CommonSoundClipNames = {
    "common_playbuttonclick", "common_buttonclick", "common_error", "common_pencilpick"};

/// Builds the services object in the active scene (scene 0's builder calls
/// it) and returns its root. When a services object from an earlier load of
/// scene 0 is alive, the new facade destroys its own object at creation and
/// nothing else is built on it.
engine::GameObject& BuildServicesObject();

}  // namespace content
