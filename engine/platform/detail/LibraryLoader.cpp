/*
 * Loads a group of shared libraries once, moving one stage from Idle to Loading to Done under a
 * single mutex. Whichever of Start and Wait finds the stage Idle claims the load by setting
 * Loading, so Load runs once however many threads ask. Load does its slow work without the mutex,
 * then records the outcome and wakes the threads blocked in Wait.
 */
#include "engine/platform/detail/LibraryLoader.h"

#include <dlfcn.h>

#include <chrono>

#include "engine/core/Debug.h"

namespace engine::detail {

LibraryLoader::LibraryLoader(std::string what, std::string without, std::vector<std::string> files,
                             Resolve resolve)
    : _what(std::move(what)),
      _without(std::move(without)),
      _files(std::move(files)),
      _resolve(std::move(resolve)) {}

LibraryLoader::~LibraryLoader() {
    // The background thread uses this object's members, so it must end before they are destroyed.
    // There is nothing to join when no load ran or a user's thread ran it.
    if (_thread.joinable()) _thread.join();
}

void LibraryLoader::Start() {
    std::unique_lock lock(_mutex);
    if (_stage != Stage::Idle) return;
    _stage = Stage::Loading;
#ifdef __EMSCRIPTEN__
    // The page has no threads and links its libraries: resolving the linked
    // functions takes no time, so it happens here and now.
    lock.unlock();
    // Load locks the mutex itself to record the outcome, so calling it with the lock held would
    // deadlock.
    Load();
#else
    _thread = std::thread([this] { Load(); });
    _done.notify_all();  // users held back until now
#endif
}

void LibraryLoader::HoldUntilStarted() {
    std::lock_guard lock(_mutex);
    _held = true;
    _holder = std::this_thread::get_id();
}

bool LibraryLoader::Wait() {
    std::unique_lock lock(_mutex);
    if (_held && std::this_thread::get_id() != _holder)
        _done.wait_for(lock, std::chrono::duration<double>(HoldLimit),
                       [this] { return _stage != Stage::Idle; });
    // Still Idle here means nobody held the load, this is the holder's thread, or HoldLimit ran
    // out. If several held threads time out together, the first claims the load and the others
    // block below until Done.
    if (_stage == Stage::Idle) {
        _stage = Stage::Loading;
        lock.unlock();
        Load();
        lock.lock();
    }
    _done.wait(lock, [this] { return _stage == Stage::Done; });
    if (!_ok && !_reported) {
        _reported = true;
        Debug::LogError(_what + " could not be loaded (" + _error + "): " + _without);
    }
    return _ok;
}

bool LibraryLoader::loaded() const {
    std::lock_guard lock(_mutex);
    return _stage == Stage::Done && _ok;
}

bool LibraryLoader::finished() const {
    std::lock_guard lock(_mutex);
    return _stage == Stage::Done;
}

bool LibraryLoader::started() const {
    std::lock_guard lock(_mutex);
    return _stage != Stage::Idle;
}

std::string LibraryLoader::error() const {
    std::lock_guard lock(_mutex);
    return _error;
}

void LibraryLoader::Load() {
    std::vector<void*> handles;
    std::string error;
    for (const std::string& file : _files) {
        // Every symbol bound now, on this thread, rather than at a first call
        // on the main thread; the libraries stay open for the whole process.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = why ? why : file + ": cannot be opened";
            break;
        }
        handles.push_back(handle);
    }
    bool ok = error.empty();
    if (ok) {
        // The lookup refers to the local handles, so the resolve step must not keep it for later
        // calls.
        const Lookup lookup = [&handles](const char* name) -> void* {
            for (void* handle : handles)
                if (void* found = dlsym(handle, name)) return found;
            return nullptr;
        };
        ok = _resolve(lookup, error);
        if (!ok && error.empty()) error = "a function is missing";
    }
    std::lock_guard lock(_mutex);
    _ok = ok;
    // Text the resolve step left behind is dropped on success, so error() stays empty then.
    _error = ok ? std::string() : error;
    _stage = Stage::Done;
    _done.notify_all();
}

}  // namespace engine::detail
