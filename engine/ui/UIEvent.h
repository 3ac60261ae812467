// The listener list of interface events (Button::onClick,
// Toggle::onValueChanged, ScrollSnap::onPanelChanged). Listeners run in the
// order they were added; one added with an owner component is dropped once
// that component is destroyed. Copying an element (Instantiate) copies its
// listeners.
#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace engine::ui {

/// Listeners called with Args.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns its id for RemoveListener.
    SubscriptionId AddListener(Listener fn) { return _event.Subscribe(std::move(fn)); }
    /// Adds a listener that lives as long as the owner component.
    SubscriptionId AddListener(Component* owner, Listener fn) {
        return _event.Subscribe(owner, std::move(fn));
    }
    /// Removes one listener (no-op when gone).
    void RemoveListener(SubscriptionId id) { _event.Unsubscribe(id); }
    /// Removes every listener.
    void RemoveAllListeners() { _event.Clear(); }
    /// Number of live listeners.
    size_t listenerCount() const { return _event.Count(); }
    /// Calls every listener.
    void Invoke(Args... args) { _event.Invoke(args...); }

private:
    Event<Args...> _event;
};

}  // namespace engine::ui
