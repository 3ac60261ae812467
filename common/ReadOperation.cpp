/*
 * Runs one storage read as a coroutine that falls back from source to source and reports the
 * outcome through a callback. Start launches Read, which passes a shared pointer to Run; Run tries
 * the immediate read, then a file on disk, then an HTTP request. Each path through Run ends in
 * Complete, and a failure leaves the default data in place.
 */
#include "common/ReadOperation.h"

#include <filesystem>

#include "common/StorageManager.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpRequest.h"

namespace {

// Percent-encodes every byte of a relative name that may not stand as itself
// in a URL path; "/" stays, separating the folders.
std::string EncodeUrlPath(const std::string& name) {
    static const char* Hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive, so both hex digit indexes stay within 0 to
    // 15. A space (0x20) becomes %20.
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

}  // namespace

ReadOperation::ReadOperation(std::string file, std::optional<std::string> defaultData)
    : _file(std::move(file)), _data(std::move(defaultData)) {}

// Set the callback before Start: a read that finishes inside Start calls only the callback stored
// by then.
std::shared_ptr<ReadOperation> ReadOperation::OnComplete(Callback onCompleteAction) {
    _action = std::move(onCompleteAction);
    return shared_from_this();
}

std::shared_ptr<ReadOperation> ReadOperation::Start(engine::Component& owner) {
    std::shared_ptr<ReadOperation> self = shared_from_this();
    if (_started) {
        engine::Debug::LogError("ReadOperation: the read of '" + _file + "' was already started");
        return self;
    }
    // Set before the routine starts, because the read may complete inside StartRoutine and its
    // callback could call Start again.
    _started = true;
    owner.StartRoutine(Read());
    return self;
}

engine::Routine ReadOperation::Read() {
    return Run(shared_from_this());
}

void ReadOperation::Complete() {
    _isComplete = true;
    if (_action) _action(_data);
}

// Static, with the shared pointer taken by value, so the coroutine frame itself owns a reference
// and the operation survives the co_await even if the caller drops its own.
engine::Routine ReadOperation::Run(std::shared_ptr<ReadOperation> self) {
    // The name is checked before it is joined to any folder or URL. A refused name still
    // completes, with the default data.
    if (!StorageManager::IsSafeRelativeName(self->_file)) {
        StorageManager::ReportRefusedName("Read", self->_file);
        self->Complete();
        co_return;
    }
    // Passing nullopt as the default makes a miss distinguishable from real text, so the later
    // sources get their turn.
    if (std::optional<std::string> text = StorageManager::ReadNow(self->_file, std::nullopt)) {
        self->_data = std::move(text);
        self->Complete();
        co_return;
    }
    const std::string external = StorageManager::ExternalLocation() + self->_file;
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so an unreadable
    // writable path falls through to the read-only root.
    const std::string path = std::filesystem::is_regular_file(external, ec)
                                 ? external
                                 : StorageManager::InternalLocation() + self->_file;
    if (path.find("://") == std::string::npos) {
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Debug::LogError("ReadOperation: '" + self->_file +
                                    "' is in neither storage folder; the default data is used");
        } else {
            try {
                // An exception here is caught so that Complete below still runs.
                self->_data = StorageManager::ReadTextFile(path);
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string(e.what()) + "; the default data is used");
            }
        }
        self->Complete();
        co_return;
    }
    // The read-only root is a URL: fetch the file. The name is percent-encoded
    // so that none of its characters can change what is asked for.
    const std::string url = StorageManager::InternalLocation() + EncodeUrlPath(self->_file);
    engine::HttpRequest request = engine::HttpRequest::Get(url);
    co_await request;
    // An empty error text counts as success, and the response body replaces the default data.
    if (request.error().empty()) {
        self->_data = request.text();
    } else {
        engine::Debug::LogError("ReadOperation: could not fetch " + url + ": " + request.error() +
                                "; the default data is used");
    }
    self->Complete();
}
