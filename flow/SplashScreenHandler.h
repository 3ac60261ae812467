// The splash screen (scene 0): plays the splash video once on the scene's
// camera and, at its end, switches to the main screen. Where the build plays
// no video (drawsTitleLive), it draws the video's title animation live
// (SplashTitle.h) over the backdrop instead and switches at the animation's
// end. A video that cannot
// play reports its end at once (one error line from the player), so the
// splash never stays for ever. When the run was asked to start on a letter
// or a mini-game, the splash goes straight to the game screen instead.
//
// The video opens in the background, so the splash's first frames are drawn
// before it is open: until the video shows its first frame, the camera's
// background and the backdrop pictures stand in for it (the scene makes them
// look like that frame); then the backdrop is hidden. The video's time still
// counts from the splash's start, so the splash ends when it always did.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/media/VideoPlayer.h"

/// The splash screen's handler.
class SplashScreenHandler final : public engine::ComponentOf<SplashScreenHandler> {
public:
    /// File name of the splash video in the streaming-assets folder.
    static constexpr std::string_view VideoFile = "SplashScreenVideo.mp4";
    /// Template preloaded while the video plays (the result is not used).
    static constexpr std::string_view PreloadedTemplate = "GamePrefabs/Animals/Animal_1.prefab";
    /// Letter played when a mini-game is asked for without a letter.
    static constexpr std::string_view DefaultLetter = "A";

    SplashScreenHandler() = default;
    /// A copy has not switched yet.
    SplashScreenHandler(const SplashScreenHandler& other)
        : ComponentOf(other),
          mainCamera(other.mainCamera),
          backdrop(other.backdrop),
          drawsTitleLive(other.drawsTitleLive) {}

    /// The scene's camera object, which carries the video player (set up by the scene).
    engine::Ref<engine::GameObject> mainCamera;
    /// Pictures shown until the video's first frame is (set up by the scene; may be absent).
    engine::Ref<engine::GameObject> backdrop;
    /// Draws the title animation live instead of playing the video (set up by
    /// the scene where the build plays no video); the backdrop then stays.
    bool drawsTitleLive = false;

    /// Called by the video player at the end of the video: switches to the
    /// main screen (once).
    void EndReached(engine::VideoPlayer& videoPlayer);
    /// True once the splash has asked for its scene switch.
    bool hasSwitched() const { return _switched; }

    /// Preloads the template and starts the video (or skips to the game screen).
    void Start() override;
    /// Hides the backdrop once the video shows a frame; ends a live title.
    void LateUpdate() override;

private:
    bool _switched = false;
    double _titleEnds = -1;  // game time at which a live title has played out
};
