// One asynchronous read of file storage (StorageManager::Read).
//
//     StorageManager::Read("MoreApps/list.json", "{}")
//         ->OnComplete([this](const std::optional<std::string>& text) { ... })
//         ->Start(*this);
//
// The read runs as a timed routine owned by the component given to Start and
// stops with it. It tries, in order: the writable root and the built-in
// resources (StorageManager::ReadNow), then the file in the writable root or
// the read-only root, and when the read-only root is a URL, an HTTP GET.
// Whatever happens it completes exactly once: isComplete() turns true and the
// callback is called once with data(), which keeps the default data when
// nothing could be read (a missing file, a failed read or request; each is
// reported with one error line).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class Component;
}

/// An asynchronous read. Created by StorageManager::Read; not reusable.
class ReadOperation : public std::enable_shared_from_this<ReadOperation> {
public:
    /// Called once with the result (the default data when nothing was read).
    using Callback = std::function<void(const std::optional<std::string>&)>;

    /// A read of the relative name whose data starts as defaultData.
    ReadOperation(std::string file, std::optional<std::string> defaultData);
    ReadOperation(const ReadOperation&) = delete;
    ReadOperation& operator=(const ReadOperation&) = delete;

    /// The relative name read.
    const std::string& file() const { return _file; }
    /// The result; the default data until a read replaces it.
    const std::optional<std::string>& data() const { return _data; }
    /// True once the read has finished (set before the callback runs).
    bool isComplete() const { return _isComplete; }
    /// True once started.
    bool isStarted() const { return _started; }

    /// Stores the callback (replacing an earlier one); returns this operation.
    std::shared_ptr<ReadOperation> OnComplete(Callback onCompleteAction);
    /// Starts the read as a routine owned by the component; returns this
    /// operation. A read found at once completes inside this call. A second
    /// Start is refused with an error line.
    std::shared_ptr<ReadOperation> Start(engine::Component& owner);
    /// The read steps as a routine (what Start runs). Keeps the operation alive.
    engine::Routine Read();

private:
    static engine::Routine Run(std::shared_ptr<ReadOperation> self);
    void Complete();

    std::string _file;
    std::optional<std::string> _data;
    bool _isComplete = false;
    bool _started = false;
    Callback _action;
};
