// A small headless world for the letter-flow tests: a services object built
// from the real services components (facade, audio, scene transitions with
// an animated panel, touch blocker, adverts), a sound registry with short
// generated clips, and fixture mini-game templates that record what was
// played and report completion.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/media/AudioClip.h"
#include "services/AdvertisingProvider.h"

namespace flow_test {

/// One start of a fixture mini-game.
struct Played {
    std::string templateName;  ///< the template it was made from
    std::string letter;        ///< GameScreenHandler::CurrentLetter when it started
    float time;                ///< game time of its start, seconds
};

/// One start of a transition-panel animation.
struct PanelPlay {
    bool closing;  ///< the closing animation (else the reveal)
    float time;    ///< game time, seconds
};

/// Everything the fixture games and services recorded in a test.
struct Record {
    std::vector<Played> played;
    std::vector<PanelPlay> panel;
    std::vector<std::string> effects;  ///< names of the clips the effect player started
    int interstitialRequests = 0;
    int bannerRequests = 0;
    int ratingPrompts = 0;
};

/// The record of the running test (reset by BuildServices and ResetRunState).
Record& record();

/// How the fixture games behave; read when they load and start.
struct FixtureSettings {
    /// Seconds from a game's start to its win; negative: it never wins.
    float completeAfter = 0.2f;
    /// Templates whose load fails.
    std::vector<std::string> unloadable;
};
/// The settings of the running test (reset by ResetRunState).
FixtureSettings& fixture();

/// The fixture game: records its start and, unless the settings say it
/// never wins, starts GameScreenHandler's completion routine on itself
/// completeAfter seconds later.
class FixtureGame final : public engine::ComponentOf<FixtureGame> {
public:
    std::string templateName;
    void Start() override;
};

/// Names of the nine templates the sequence can ask for.
const std::vector<std::string>& SequenceTemplateNames();

/// Registers the nine sequence templates as "Assets/GamePrefabs/Minigames/<name>.prefab"
/// (before the facade indexes the catalogue).
void RegisterSequenceTemplates();

/// A short generated clip of the given name (a tone whose pitch tells it apart).
std::shared_ptr<engine::AudioClip> MakeClip(const std::string& name, float seconds = 0.05f);

/// Builds the services object and the sound registry in the active scene
/// (both survive scene loads) and resets the record. Called from scene 0.
void BuildServices();
/// How many times the effect player started the named clip.
int EffectsPlayed(const std::string& clipName);
/// Number of closing animations started so far.
int PanelCloses();
/// Whether the panel's last animation started at or before the time was the reveal.
bool PanelOpenAt(float time);
/// The music clip installed in the music player now (null when none).
std::shared_ptr<engine::AudioClip> CurrentMusic();

/// The screen point (pixels) of an interface element's centre, through its
/// canvas: its camera for a camera canvas, the pixels themselves for an overlay.
engine::Vector2 ScreenPointOf(const engine::GameObject& element);
/// The first element of that name under the root (itself included), active or not.
engine::GameObject* FindUnder(engine::GameObject& root, const std::string& name);

/// Lays the canvases out at the end of every frame, as the renderer does
/// in the game (the headless harness runs without one). Idempotent.
void InstallCanvasLayout();

/// Clears the flow's run-wide statics and the catalogue (set-up and tear-down).
void ResetRunState();

}  // namespace flow_test
