/*
 * Derives playback time from the game clock minus _startTime and drives everything from
 * LateUpdate. Play opens a decoder directly or through a background opening, which AdoptOpened
 * later turns into the same state. Advance then moves decoded frames into the texture until the
 * next one lies in the future, and ReachEnd loops or closes. Failures pass through Fail, which
 * stops playback and leaves a frame number, so that a later LateUpdate can fire loopPointReached.
 */
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/media/detail/FFmpegLibrary.h"
#include "engine/media/detail/VideoDecoder.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

static_assert(sizeof(Color32) == 4, "video frames are written into texture pixels as RGBA bytes");

double Now() {
    return Time::timeAsDouble();
}

constexpr std::string_view FileScheme = "file://";

}  // namespace

bool VideoPlayer::playsVideo() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentOf<VideoPlayer>(other),
      isLooping(other.isLooping),
      playOnAwake(other.playOnAwake),
      openInBackground(other.openInBackground),
      renderMode(other.renderMode),
      targetTexture(other.targetTexture),
      _url(other._url) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::SetUrl(std::string url) {
    if (url == _url) return;
    Stop();
    _url = std::move(url);
}

void VideoPlayer::Play() {
    if (_playing) {
        if (_paused) {
            // Shifts the clock origin so that the paused span does not count: paused at 3 s and
            // resumed at game time 20, the origin becomes 17 and playback goes on from 3.
            _startTime = Now() - _pausedAt;
            _paused = false;
        }
        return;
    }
    _failedOnFrame = -1;
    std::string path = _url;
    if (path.rfind(FileScheme, 0) == 0) path.erase(0, FileScheme.size());
    if (path.empty()) {
        Fail("no file was given");
        return;
    }
    if (path.find("://") != std::string::npos) {
        Fail("only local files are played");
        return;
    }
#ifdef __EMSCRIPTEN__
    // A page plays no video: the player ends at once, as at the end of a
    // video, and the scene's own drawing shows instead.
    Debug::Log("VideoPlayer: no video in the web build; '" + _url + "' is skipped");
    _failedOnFrame = Time::frameCount();
    return;
#endif
    _playing = true;
    _paused = false;
    _hasNext = false;
    _streamEnded = false;
    _lastPts = -1;
    _frame = -1;
    _framesShown = 0;
    _startTime = Now();
    // Length and rate are cleared here because they are unknown until AdoptOpened; meanwhile
    // time() runs without an upper limit.
    if (openInBackground) {
        _length = 0;
        _frameRate = 0;
        _opening = std::make_unique<detail::VideoOpening>(std::move(path));
        return;
    }
    std::string error;
    _decoder = detail::VideoDecoder::Open(path, error);
    if (!_decoder) {
        Fail(error);
        return;
    }
    TakeFacts();
    Advance(0);  // the first frame is there at once
}

void VideoPlayer::TakeFacts() {
    _width = _decoder->width();
    _height = _decoder->height();
    _length = _decoder->duration();
    _frameRate = _decoder->frameRate();
}

bool VideoPlayer::AdoptOpened(bool wait) {
    if (!_opening) return true;
    if (!wait && !_opening->ready()) return false;
    if (!_opening->ready()) detail::StartLoadingFFmpeg();  // the open may wait for that start
    detail::VideoOpening::Result opened = _opening->Take();
    _opening.reset();
    if (!opened.decoder) {
        Fail(opened.error);
        return false;
    }
    _decoder = std::move(opened.decoder);
    TakeFacts();
    // The opening has already decoded the first frame, so it becomes the look-ahead frame, just as
    // if Advance had decoded it. With no first frame the stream counts as ended, which LateUpdate
    // reports as a failure.
    _hasNext = opened.hasFirstFrame;
    _nextPts = opened.firstFramePts;
    _streamEnded = !opened.hasFirstFrame;
    return true;
}

void VideoPlayer::Pause() {
    if (!_playing || _paused) return;
    // Must come before _paused is set, since time() returns _pausedAt once paused.
    _pausedAt = time();
    _paused = true;
}

void VideoPlayer::Stop() {
    _opening.reset();
    _decoder.reset();
    _playing = false;
    _paused = false;
    _hasNext = false;
    _streamEnded = false;
    _frame = -1;
    // Also drops a failure whose end has not been reported yet, so loopPointReached does not fire
    // for it.
    _failedOnFrame = -1;
}

double VideoPlayer::time() const {
    if (!_playing) return 0;
    double t = _paused ? _pausedAt : Now() - _startTime;
    t = std::max(t, 0.0);
    return _length > 0 ? std::min(t, _length) : t;
}

std::span<const uint8_t> VideoPlayer::frameRGBA() const {
    if (!_texture) return {};
    const auto& pixels = _texture->GetPixels32();
    return {reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(Color32)};
}

void VideoPlayer::Fail(const std::string& reason) {
    Debug::LogError("VideoPlayer: cannot play '" + _url + "': " + reason);
    _opening.reset();
    _decoder.reset();
    _playing = false;
    _paused = false;
    _hasNext = false;
    _failedOnFrame = Time::frameCount();
}

// Keeps one decoded frame ahead. With frames at 0, 0.04, 0.08 and 0.12 s and t = 0.1, a fresh
// start decodes four, promotes three and holds the last; only the 0.08 frame is converted, leaving
// _frame at 2 and _framesShown at 1. A spent budget leaves the remaining frames to the next call.
void VideoPlayer::Advance(double t) {
    int budget = MaxDecodesPerFrame;
    bool changed = false;
    for (;;) {
        if (!_hasNext) {
            if (_streamEnded || budget == 0) break;
            double pts = 0;
            if (!_decoder->DecodeNext(pts)) {
                _streamEnded = true;
                break;
            }
            --budget;
            _hasNext = true;
            _nextPts = pts;
        }
        if (_nextPts > t) break;
        _decoder->PromoteNext();
        _hasNext = false;
        _lastPts = _nextPts;
        ++_frame;
        changed = true;
    }
    if (!changed) return;
    // The texture is reused while the size stays the same, so holders of the pointer see new
    // frames in place.
    if (!_texture || _texture->width() != _width || _texture->height() != _height) {
        _texture = Texture2D::Create(_width, _height);
        _texture->SetName(std::filesystem::path(_url).filename().string());
    }
    if (!_decoder->ConvertShown(reinterpret_cast<uint8_t*>(_texture->mutablePixels().data())))
        return;
    ++_framesShown;
    // Into the target at once; CameraFarPlane frames are drawn by the camera.
    if (renderMode == VideoRenderMode::RenderTexture && targetTexture)
        Graphics::Blit(*_texture, *targetTexture);
}

void VideoPlayer::ReachEnd() {
    if (isLooping) {
        const double end = Now() - _startTime;
        const double loopLength = _length > 0 ? _length : std::max(end, 1e-3);
        // Moves the origin by one loop length instead of resetting it, so the overshoot carries
        // over: a 10 s video ending at 10.02 restarts at 0.02. With an unknown length the whole
        // elapsed time is the loop, and it restarts at 0.
        _startTime += loopLength;
        // Stale look-ahead or end flags would keep Advance from decoding the rewound stream.
        _hasNext = false;
        _streamEnded = false;
        _lastPts = -1;
        _frame = -1;
        if (!_decoder->Rewind()) {
            std::string error;
            auto reopened = detail::VideoDecoder::Open(
                _url.rfind(FileScheme, 0) == 0 ? _url.substr(FileScheme.size()) : _url, error);
            if (!reopened) {
                Fail("cannot start it again (" + error + ")");
                return;
            }
            _decoder = std::move(reopened);
        }
        Advance(std::max(0.0, Now() - _startTime));
    } else {
        _decoder.reset();
        _playing = false;
        _paused = false;
        _hasNext = false;
    }
    // Comes last, after the state is settled, so a handler may call Play or SetUrl on this player.
    loopPointReached.Invoke(*this);
}

void VideoPlayer::OnEnable() {
    _autoPlayPending = true;
}

void VideoPlayer::OnDisable() {
    _autoPlayPending = false;
    Stop();
}

void VideoPlayer::LateUpdate() {
    if (_autoPlayPending) {
        _autoPlayPending = false;
        if (playOnAwake && !_playing && !_url.empty()) Play();
    }
    if (_failedOnFrame >= 0) {
        // A Play that fails during this same frame, even the automatic one above, waits here until
        // the frame count has moved on.
        if (Time::frameCount() <= _failedOnFrame) return;
        _failedOnFrame = -1;
        loopPointReached.Invoke(*this);
        return;
    }
    if (!_playing || _paused) return;

    const double t = Now() - _startTime;
    if (!AdoptOpened(/*wait=*/t >= BackgroundOpenGrace)) return;
    Advance(t);
    if (_streamEnded && !_hasNext && _framesShown == 0 && _frame < 0) {
        Fail("no video frame could be decoded");
        return;
    }
    // Negative means the end is not known yet. Without a stated length it is the last frame's time
    // plus one frame: 9.96 s at 25 frames per second gives 10.
    double end = -1;
    if (_length > 0)
        end = _length;
    else if (_streamEnded && !_hasNext)
        end = _lastPts + (_frameRate > 0 ? 1.0 / _frameRate : 0.0);
    if (end >= 0 && t >= end) ReachEnd();
}

}  // namespace engine
