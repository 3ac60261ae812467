// The store's in-app rating prompt. Whether a prompt appears is the store
// service's decision; on the desktop there is no store, and a request only
// writes one information line.
#pragma once

#include <functional>

/// Requests in-app rating prompts. Main thread.
class StoreReview {
public:
    /// Asks the platform's store-review service for a rating prompt.
    static void RequestReview();
    /// Replaces the service (a phone build's store binding; tests).
    /// Null restores the desktop service.
    static void SetService(std::function<void()> requestPrompt);
};
