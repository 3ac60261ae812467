/*
 * Sends review requests through one replaceable function.
 */
#include "services/StoreReview.h"

#include "engine/core/Debug.h"

namespace {

void DesktopRequest() {
    engine::Debug::Log("Store review: a rating prompt was requested (no store on this platform)");
}

std::function<void()>& Service() {
    static std::function<void()> service = DesktopRequest;
    return service;
}

}  // namespace

void StoreReview::RequestReview() {
    Service()();
}

void StoreReview::SetService(std::function<void()> requestPrompt) {
    // Calling an empty std::function throws, so null is swapped for the desktop function and
    // RequestReview needs no check.
    Service() = requestPrompt ? std::move(requestPrompt) : std::function<void()>(DesktopRequest);
}
