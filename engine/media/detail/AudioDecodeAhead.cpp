#include "engine/media/detail/AudioDecodeAhead.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/detail/FFmpegLibrary.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::detail {

bool DecodeTicket::done() const {
    std::lock_guard lock(_mutex);
    return _stage == Stage::Done;
}

DecodeResult DecodeTicket::Take() {
    std::unique_lock lock(_mutex);
    if (_stage == Stage::Queued) {
        // Not started: decoding here is quicker than waiting for the queue.
        _stage = Stage::Claimed;
        Work work = std::move(_work);
        lock.unlock();
        return work();
    }
    // The worker may be waiting for the decoders' libraries to start loading.
    if (_stage == Stage::Running) StartLoadingFFmpeg();
    _finished.wait(lock, [this] { return _stage != Stage::Running; });
    _stage = Stage::Claimed;
    return std::move(_result);
}

void DecodeTicket::Cancel() {
    std::lock_guard lock(_mutex);
    if (_stage == Stage::Queued) _work = nullptr;
    if (_stage != Stage::Running) _stage = Stage::Claimed;
}

void DecodeTicket::RunOnWorker() {
    Work work;
    {
        std::lock_guard lock(_mutex);
        if (_stage != Stage::Queued) return;
        _stage = Stage::Running;
        work = std::move(_work);
    }
    DecodeResult result = work();
    {
        std::lock_guard lock(_mutex);
        _result = std::move(result);
        _stage = Stage::Done;
    }
    _finished.notify_all();
}

namespace {

// The worker thread and its queue. Destroyed at exit: the thread finishes the
// decode it is in and stops.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        if (_thread.joinable()) _thread.join();
    }

    void Push(std::shared_ptr<DecodeTicket> ticket) {
#ifdef __EMSCRIPTEN__
        // A page has no threads: each queued decode runs on the main thread
        // between two frames, one a turn of the browser's event loop, unless
        // a user takes it first (and decodes it then).
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(ticket));
        if (_queue.size() == 1) emscripten_async_call(&Worker::RunOne, this, 0);
#else
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(ticket));
            if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
        }
        _wake.notify_one();
#endif
    }

private:
#ifdef __EMSCRIPTEN__
    static void RunOne(void* self) {
        auto* worker = static_cast<Worker*>(self);
        std::shared_ptr<DecodeTicket> ticket;
        {
            std::lock_guard lock(worker->_mutex);
            if (worker->_stopping || worker->_queue.empty()) return;
            ticket = std::move(worker->_queue.front());
            worker->_queue.pop_front();
            if (!worker->_queue.empty()) emscripten_async_call(&Worker::RunOne, self, 0);
        }
        ticket->RunOnWorker();
    }
#endif

    void Run() {
        for (;;) {
            std::shared_ptr<DecodeTicket> ticket;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_stopping) return;
                ticket = std::move(_queue.front());
                _queue.pop_front();
            }
            ticket->RunOnWorker();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<DecodeTicket>> _queue;
    bool _stopping = false;
    std::thread _thread;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

// Clips waiting for a ticket, in the order they asked. Never destroyed: clips
// held by other static objects leave it at exit.
std::vector<const AudioClip*>& Waiting() {
    static auto* waiting = new std::vector<const AudioClip*>;
    return *waiting;
}

}  // namespace

std::shared_ptr<DecodeTicket> AudioDecodeAhead::Start(DecodeTicket::Work work) {
    auto ticket = std::make_shared<DecodeTicket>(std::move(work));
    TheWorker().Push(ticket);
    return ticket;
}

void AudioDecodeAhead::Watch(const AudioClip& clip) {
    auto& waiting = Waiting();
    if (std::find(waiting.begin(), waiting.end(), &clip) == waiting.end()) waiting.push_back(&clip);
}

void AudioDecodeAhead::Unwatch(const AudioClip& clip) {
    std::erase(Waiting(), &clip);
}

void AudioDecodeAhead::CollectFinished() {
    // A clip taking its result unwatches itself: walk a copy.
    const std::vector<const AudioClip*> waiting = Waiting();
    for (const AudioClip* clip : waiting)
        if (clip->_ahead && clip->_ahead->done()) clip->FinishDecodeAhead();
}

size_t AudioDecodeAhead::pending() {
    return Waiting().size();
}

}  // namespace engine::detail
