// Events that components subscribe to: engine notifications (scene loaded,
// active scene changed) and the callback slots of game components
// (OnBeginDrag, OnClick, ...).
//
// A subscriber registered with an owner component is held weakly: once the
// owner has been destroyed it is skipped and dropped, so a handler never runs
// on a destroyed component. Subscribers run in the order they were added; one
// that throws is ended with one error line naming its owner and the others
// still run. Subscribing or unsubscribing from inside a handler is safe (the
// change applies from the next Invoke).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

namespace detail {
/// True when the owner component is still alive (an ownerless subscriber always is).
bool SubscriberAlive(const Ref<Component>& owner, bool hasOwner);
/// Writes the one error line for a failing handler.
void ReportHandlerError(const Ref<Component>& owner, bool hasOwner, const char* what);
}  // namespace detail

/// Token returned by Subscribe, for Unsubscribe.
using SubscriptionId = uint64_t;

/// A list of subscribers called with Args.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler held for as long as `owner` lives.
    SubscriptionId Subscribe(Component* owner, Handler h) {
        return Add(Ref<Component>(owner), owner != nullptr, std::move(h));
    }
    /// Adds a handler that lives until unsubscribed (engine code and tests).
    SubscriptionId Subscribe(Handler h) { return Add({}, false, std::move(h)); }
    /// Removes one subscriber (no-op when it is gone).
    void Unsubscribe(SubscriptionId id) {
        std::erase_if(_subs, [id](const Sub& s) { return s.id == id; });
    }
    /// Removes every subscriber owned by the component.
    void UnsubscribeAll(const Component* owner) {
        std::erase_if(_subs,
                      [owner](const Sub& s) { return s.hasOwner && s.owner.RefersTo(owner); });
    }
    /// Removes every subscriber.
    void Clear() { _subs.clear(); }
    /// Number of live subscribers.
    size_t Count() const {
        size_t n = 0;
        for (const Sub& s : _subs) n += detail::SubscriberAlive(s.owner, s.hasOwner) ? 1 : 0;
        return n;
    }
    /// True when no live subscriber is registered.
    bool Empty() const { return Count() == 0; }

    /// Calls every live subscriber in order; drops the dead ones.
    void Invoke(Args... args) {
        std::vector<Sub> snapshot = _subs;
        bool dropped = false;
        for (Sub& s : snapshot) {
            if (!detail::SubscriberAlive(s.owner, s.hasOwner)) {
                dropped = true;
                continue;
            }
            if (!StillSubscribed(s.id)) continue;
            try {
                s.handler(args...);
            } catch (const std::exception& e) {
                detail::ReportHandlerError(s.owner, s.hasOwner, e.what());
            } catch (...) {
                detail::ReportHandlerError(s.owner, s.hasOwner, "unknown error");
            }
        }
        if (dropped) {
            std::erase_if(
                _subs, [](const Sub& s) { return !detail::SubscriberAlive(s.owner, s.hasOwner); });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Sub {
        SubscriptionId id;
        Ref<Component> owner;
        bool hasOwner;
        Handler handler;
    };
    SubscriptionId Add(Ref<Component> owner, bool hasOwner, Handler h) {
        SubscriptionId id = ++_nextId;
        _subs.push_back({id, std::move(owner), hasOwner, std::move(h)});
        return id;
    }
    bool StillSubscribed(SubscriptionId id) const {
        for (const Sub& s : _subs)
            if (s.id == id) return true;
        return false;
    }
    std::vector<Sub> _subs;
    SubscriptionId _nextId = 0;
};

}  // namespace engine
