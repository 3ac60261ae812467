// Engine internals: shared libraries opened at run time, by file name, with
// the functions the engine calls from them resolved into a table of
// pointers. The program then starts without the dynamic loader binding large
// libraries before main() (FFmpeg alone pulls in well over a hundred), and
// the loading can run on a background thread while the first frames are
// drawn. Game code never includes this.
//
// On a platform where the libraries are linked into the program (phones),
// the same loader is built with no file names and a resolve step that takes
// the linked functions' addresses, so every user is written one way.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::detail {

/// One group of libraries (say, the video and audio decoders), loaded once.
/// Thread-safe: any thread may start the load or wait for it.
class LibraryLoader {
public:
    /// Finds an exported function by name in the opened libraries, in the
    /// order they were named; null when none has it.
    using Lookup = std::function<void*(const char* name)>;
    /// Fills the user's table through the lookup; false with `error` naming
    /// what is missing. Runs once, on the loading thread.
    using Resolve = std::function<bool(const Lookup& lookup, std::string& error)>;

    /// `what` names the group in its error line ("FFmpeg"), `without` says what
    /// the program then goes without ("no video and no sound"); `files` are
    /// opened in order, each by the dynamic loader's search (a SONAME such as
    /// "libavutil.so.57"). No files: `resolve` takes linked functions.
    LibraryLoader(std::string what, std::string without, std::vector<std::string> files,
                  Resolve resolve);
    /// Waits for a load in progress (the libraries stay open for the process).
    ~LibraryLoader();
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    /// Starts loading on a background thread; nothing once started.
    void Start();
    /// Longest a held user waits for Start before loading anyway, seconds:
    /// a thread that waits for a held user cannot hang the program.
    static constexpr double HoldLimit = 0.5;

    /// Until Start, users on other threads than the caller's wait for it
    /// (at most HoldLimit) instead of loading on their own thread: a program
    /// that starts the load at a moment of its choosing. The caller's thread
    /// still loads at once when it needs the libraries first.
    void HoldUntilStarted();
    /// Waits until the libraries are loaded (loading them on this thread
    /// when nobody started it). True when every function was found; on the
    /// first false answer of the process one error line says what failed.
    bool Wait();
    /// True once loaded successfully (never waits).
    bool loaded() const;
    /// True once the load has finished, whatever the outcome (never waits).
    bool finished() const;
    /// True once the load has started, here or on a user's thread (never waits).
    bool started() const;
    /// What failed (empty while loading and after a successful load).
    std::string error() const;

private:
    enum class Stage { Idle, Loading, Done };
    /// Opens, resolves and records the outcome (the calling thread loads).
    void Load();

    const std::string _what;
    const std::string _without;
    const std::vector<std::string> _files;
    const Resolve _resolve;
    mutable std::mutex _mutex;
    std::condition_variable _done;
    Stage _stage = Stage::Idle;
    bool _ok = false;
    bool _reported = false;
    bool _held = false;
    std::thread::id _holder;  // the thread that held the load back
    std::string _error;
    std::thread _thread;
};

}  // namespace engine::detail
