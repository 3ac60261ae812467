// Engine internals: a table of functions (a struct of typed pointers, Api)
// filled by a LibraryLoader, in the one place each library group keeps it.
// A fresh load can replace it (tests), while tables handed out stay valid.
// Each group lists its functions as an X-macro, X(name) each, and makes its
// Fill and its check of unset slots from that list:
//
//     ENGINE_LIBRARY_FILL(CurlApi, ENGINE_CURL_FUNCTIONS)
//     std::vector<std::string> missing =
//         ENGINE_LIBRARY_UNSET(CurlApi, Curl(), ENGINE_CURL_FUNCTIONS);
//
// Game code never includes this.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/detail/LibraryLoader.h"

namespace engine::detail {

/// The table of one library group and its loader. Thread-safe.
template <class Api>
class LibraryTable {
public:
    /// Fills the table through the lookup (or from linked functions when the
    /// group has no files); false with `error` naming what is missing.
    using Fill = bool (*)(Api& api, const LibraryLoader::Lookup& lookup, std::string& error);

    /// `what` and `without` as for LibraryLoader; `files` the group's files.
    LibraryTable(std::string what, std::string without, std::vector<std::string> files, Fill fill)
        : _what(std::move(what)),
          _without(std::move(without)),
          _files(std::move(files)),
          _fill(fill) {}

    /// Starts the load in the background.
    void Start() { Current()->loader.Start(); }
    /// See LibraryLoader::HoldUntilStarted.
    void HoldUntilStarted() { Current()->loader.HoldUntilStarted(); }
    /// The table, waiting for the load; null when it failed (said once).
    const Api* Get() {
        std::shared_ptr<Loaded> loaded = Current();
        return loaded->loader.Wait() ? &loaded->api : nullptr;
    }
    /// True once loaded successfully (never waits).
    bool loaded() { return Current()->loader.loaded(); }
    /// True while a started load has not finished (never waits).
    bool loading() {
        const std::shared_ptr<Loaded> loaded = Current();
        return loaded->loader.started() && !loaded->loader.finished();
    }
    /// The files the group is opened from.
    const std::vector<std::string>& files() const { return _files; }
    /// Loads from these files from now on (the group's own when empty), as a
    /// fresh process would; a load in progress finishes first.
    void Reload(std::vector<std::string> files) {
        auto fresh = std::make_shared<Loaded>(*this, files.empty() ? _files : std::move(files));
        std::lock_guard lock(_mutex);
        if (_current) _retired.push_back(std::move(_current));
        _current = std::move(fresh);
    }

private:
    struct Loaded {
        Api api;
        LibraryLoader loader;
        Loaded(const LibraryTable& table, std::vector<std::string> files)
            : loader(table._what, table._without, std::move(files),
                     [this, fill = table._fill](const LibraryLoader::Lookup& lookup,
                                                std::string& error) {
                         return fill(api, lookup, error);
                     }) {}
    };

    std::shared_ptr<Loaded> Current() {
        std::lock_guard lock(_mutex);
        if (!_current) _current = std::make_shared<Loaded>(*this, _files);
        return _current;
    }

    const std::string _what;
    const std::string _without;
    const std::vector<std::string> _files;
    const Fill _fill;
    std::mutex _mutex;
    std::shared_ptr<Loaded> _current;
    std::vector<std::shared_ptr<Loaded>> _retired;  // a table handed out stays valid
};

/// Fills one slot of a table by name; false (with the error) when missing.
template <class Fn>
bool FindFunction(Fn& slot, const char* name, const LibraryLoader::Lookup& lookup,
                  std::string& error) {
    slot = reinterpret_cast<Fn>(lookup(name));
    if (!slot) error = std::string("no function ") + name;
    return slot != nullptr;
}

}  // namespace engine::detail

// One slot of an X-macro list: taken from the linked function, looked up by
// name, or named when unset (the pieces of the two macros below).
#define ENGINE_LIBRARY_TAKE(name) api.name = &::name;
#define ENGINE_LIBRARY_FIND(name) \
    if (!::engine::detail::FindFunction(api.name, #name, lookup, error)) return false;
#define ENGINE_LIBRARY_NAME_UNSET(name) \
    if (!table.name) missing.push_back(#name);

/// Defines the group's `bool Fill(ApiType&, lookup, error)` for its
/// LibraryTable: the linked functions' own addresses where the libraries are
/// linked (ENGINE_LINKED_MEDIA), else each function looked up by name.
#ifdef ENGINE_LINKED_MEDIA
#define ENGINE_LIBRARY_FILL(ApiType, FUNCTIONS)                                             \
    bool Fill(ApiType& api, const ::engine::detail::LibraryLoader::Lookup&, std::string&) { \
        FUNCTIONS(ENGINE_LIBRARY_TAKE)                                                      \
        return true;                                                                        \
    }
#else
#define ENGINE_LIBRARY_FILL(ApiType, FUNCTIONS)                                    \
    bool Fill(ApiType& api, const ::engine::detail::LibraryLoader::Lookup& lookup, \
              std::string& error) {                                                \
        FUNCTIONS(ENGINE_LIBRARY_FIND)                                             \
        return true;                                                               \
    }
#endif

/// The names of the slots still unset in the table `apiPointer` points to
/// (every name when it is null), as a std::vector<std::string>.
#define ENGINE_LIBRARY_UNSET(ApiType, apiPointer, FUNCTIONS) \
    [](const ApiType* loaded) {                              \
        const ApiType table = loaded ? *loaded : ApiType{};  \
        std::vector<std::string> missing;                    \
        FUNCTIONS(ENGINE_LIBRARY_NAME_UNSET)                 \
        return missing;                                      \
    }(apiPointer)
