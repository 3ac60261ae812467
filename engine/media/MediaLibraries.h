// The libraries that decode sound and video load on a background thread,
// started by the run loop once its first frame is made (opening them earlier
// would hold up the threads and libraries the first frame needs). Work on
// other threads that decodes before then waits for that start.
#pragma once

namespace engine {

/// The loading of the decoding libraries.
class MediaLibraries {
public:
    /// Starts loading them now, in the background (nothing once started).
    /// Call it before the main thread waits for background work that
    /// decodes sound or video during the first frame, which would otherwise
    /// wait for that frame to end.
    static void StartLoading();
};

}  // namespace engine
