// Video playback from a local file (MP4 and anything else FFmpeg decodes),
// in step with scaled game time.
//
// Once per frame (in LateUpdate) the player shows the last frame whose time
// has come: it decodes on demand, at most MaxDecodesPerFrame frames a frame,
// and converts only the frame it shows, so a player that falls behind skips
// frames instead of stalling the game. The frame shown is in texture() (and
// frameRGBA()); in RenderTexture mode every new frame is also copied into
// targetTexture (when a graphics device exists); in CameraFarPlane mode the
// camera on the same object draws it behind its scene.
//
// When playback reaches the end of the video, loopPointReached fires; a
// looping player starts again from the first frame (and fires again at each
// end), any other stops on its last frame. A file that is missing or cannot
// be played writes one error line naming it and reports its end on the next
// frame, so nothing waits for ever on a video that cannot play.
//
// With openInBackground set, Play opens the file (and decodes its first
// frame) on a background thread: the player plays from Play on (its time and
// its end are those it would have had), shows nothing until that first frame
// is there, then shows the frame due, skipping those whose time has passed.
// An open still running BackgroundOpenGrace seconds into playback is waited
// for, so a run on the virtual clock shows the same frames as one on the
// real clock. A file that cannot be played is reported as above, on the
// frame after the open ends.
//
//     auto& video = camera.AddComponent<VideoPlayer>();
//     video.playOnAwake = false;
//     video.SetUrl(Application::streamingAssetsPath() + "/Intro.mp4");
//     video.loopPointReached.Subscribe(this, [this](VideoPlayer&) { Next(); });
//     video.Play();
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class RenderTexture;
class Texture2D;

namespace detail {
class VideoDecoder;
class VideoOpening;
}  // namespace detail

/// Where a video player's frames are shown.
enum class VideoRenderMode {
    CameraFarPlane,  ///< behind everything the camera on the same object draws
    RenderTexture,   ///< into targetTexture
};

/// Plays a video file on its object. Main thread only.
class VideoPlayer final : public ComponentOf<VideoPlayer> {
public:
    /// Most frames decoded in one engine frame (the rest are caught up later).
    static constexpr int MaxDecodesPerFrame = 4;
    /// Playback seconds after which a player opening in the background waits
    /// for the open to end.
    static constexpr double BackgroundOpenGrace = 0.25;
    /// False in a build that plays no video at all (the web build): every
    /// Play there ends at once, and a scene draws what the video would show.
    static bool playsVideo();

    VideoPlayer();
    /// Copies the settings (url, looping, playOnAwake, openInBackground,
    /// render mode and target);
    /// the copy is stopped and has no subscribers.
    VideoPlayer(const VideoPlayer& other);
    ~VideoPlayer() override;

    /// Whether the video starts again from its first frame at its end.
    bool isLooping = false;
    /// Whether the video plays when the component is enabled (from the end
    /// of that frame, so a Start on the same frame may still change it).
    bool playOnAwake = true;
    /// Whether Play opens the file on a background thread (see the top of
    /// this file); otherwise the file is open and the first frame shown
    /// when Play returns.
    bool openInBackground = false;
    /// Where the frames are shown.
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    /// The target of RenderTexture mode.
    std::shared_ptr<RenderTexture> targetTexture;

    /// Fired with the player every time playback reaches the end of the
    /// video (each loop's end when looping), and once on the frame after a
    /// failed Play.
    Event<VideoPlayer&> loopPointReached;

    /// The file played: a path, or a "file://" URL. Other URLs are refused
    /// when played.
    const std::string& url() const { return _url; }
    /// Sets the file; a video playing or paused stops.
    void SetUrl(std::string url);

    /// Starts playing from the first frame, or resumes a paused player.
    /// Opens the file first (see the failure rule above).
    void Play();
    /// Freezes playback on the frame shown.
    void Pause();
    /// Stops playback and closes the file; the last frame stays in texture().
    /// An open running in the background is waited for, then dropped.
    void Stop();

    /// True while playing (not paused, not stopped, not ended, not failed),
    /// opening in the background included.
    bool isPlaying() const { return _playing && !_paused; }
    /// True while paused.
    bool isPaused() const { return _playing && _paused; }
    /// Seconds into the video (within the current loop).
    double time() const;
    /// True while the file is being opened in the background.
    bool isOpening() const { return _opening != nullptr; }
    /// Length of the video, seconds (0 before it is opened or when unknown).
    double length() const { return _length; }
    /// Nominal frames per second (0 before it is opened or when unknown).
    double frameRate() const { return _frameRate; }
    /// Index of the frame shown within the current loop (-1 before the first).
    long frame() const { return _frame; }
    /// Frames shown since Play, across loops (skipped frames not counted).
    long framesShown() const { return _framesShown; }

    /// Size of the video, pixels (0 before it is opened).
    int width() const { return _width; }
    int height() const { return _height; }
    /// The frame shown as RGBA bytes, bottom row first (width × height × 4;
    /// empty before the first frame).
    std::span<const uint8_t> frameRGBA() const;
    /// The frame shown as a texture owned by the player (null before the first frame).
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// Shows the frames due at playback time t; false at the end of the stream.
    void Advance(double t);
    void ReachEnd();
    void Fail(const std::string& reason);
    /// Takes over the decoder of a background open, waiting for it when
    /// `wait` is set; false while it runs on and when it failed.
    bool AdoptOpened(bool wait);
    /// Reads the size, length and frame rate of the open decoder.
    void TakeFacts();

    std::string _url;
    std::unique_ptr<detail::VideoDecoder> _decoder;
    std::unique_ptr<detail::VideoOpening> _opening;  // a background open not taken over yet
    std::shared_ptr<Texture2D> _texture;
    bool _playing = false;
    bool _paused = false;
    bool _autoPlayPending = false;
    bool _hasNext = false;      // a decoded frame waits for its time
    double _nextPts = 0;        // its time, seconds
    bool _streamEnded = false;  // no frame after the look-ahead
    double _lastPts = -1;       // time of the last frame shown, seconds
    double _startTime = 0;      // game time at which this loop's time 0 was
    double _pausedAt = 0;       // playback time when paused
    long _failedOnFrame = -1;   // frame of a failed Play whose end is still to report
    double _length = 0;
    double _frameRate = 0;
    long _frame = -1;
    long _framesShown = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace engine
