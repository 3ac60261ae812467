// Engine internals: decoding clips ahead of their first play on one
// background thread. A clip hands over the work (a function that reads and
// decodes its sound, touching nothing of the clip), gets a ticket, and takes
// the result back on the main thread: at its first use, or at the end of the
// frame in which the worker finished (so decoded samples join the cache and
// its budget soon after they exist). Game code never includes this.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/media/detail/AudioDecoder.h"

namespace engine {
class AudioClip;
}

namespace engine::detail {

/// What reading and decoding one sound gave.
struct DecodeResult {
    bool ok = false;
    std::string error;  ///< one line when !ok
    DecodedAudio decoded;
};

/// One decode handed to the background thread. Shared by the clip and the
/// worker, so either may let go of it first.
class DecodeTicket {
public:
    using Work = std::function<DecodeResult()>;
    explicit DecodeTicket(Work work) : _work(std::move(work)) {}

    /// True once the worker has finished (Take will not wait).
    bool done() const;
    /// The result, taken once. Waits while the worker decodes it; decodes it
    /// on the calling thread when the worker has not started it yet, so the
    /// sound is never decoded twice.
    DecodeResult Take();
    /// Gives the decode up: the worker skips it when it has not started it.
    void Cancel();
    /// Runs the work on the worker unless it was taken or cancelled.
    void RunOnWorker();

private:
    enum class Stage { Queued, Running, Done, Claimed };
    mutable std::mutex _mutex;
    std::condition_variable _finished;
    Stage _stage = Stage::Queued;
    Work _work;
    DecodeResult _result;
};

/// The background decoding thread and the clips waiting for it.
class AudioDecodeAhead {
public:
    /// Queues the work on the background thread (started on first use).
    static std::shared_ptr<DecodeTicket> Start(DecodeTicket::Work work);
    /// Remembers that the clip waits for a ticket (main thread).
    static void Watch(const AudioClip& clip);
    /// Forgets the clip (its ticket is taken or given up; main thread).
    static void Unwatch(const AudioClip& clip);
    /// Hands every finished decode to its clip (main thread, once a frame).
    static void CollectFinished();
    /// Clips still waiting for their decode.
    static size_t pending();
};

}  // namespace engine::detail
