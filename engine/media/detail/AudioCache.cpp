/*
 * Keeps decoded samples within a byte budget by evicting the clips used longest ago. Use moves a
 * clip to the front of one shared list and then runs Fit, as SetBudget does after a change of
 * budget, while Forget only unlinks. The total is summed from the listed clips on each call, so
 * there is no running count to keep in step.
 */
#include "engine/media/detail/AudioCache.h"

#include <algorithm>
#include <list>

#include "engine/media/AudioClip.h"

namespace engine::detail {
namespace {

struct State {
    std::list<const AudioClip*> order;  // most recently used first
    size_t budget = AudioClip::DefaultCacheBudget;
};

// Never destroyed: clips held by other static objects leave it at exit.
State& S() {
    static State* state = new State;
    return *state;
}

}  // namespace

void AudioCache::Fit(const AudioClip* keep) {
    State& s = S();
    size_t total = AudioCache::used();
    for (auto it = s.order.end(); total > s.budget && it != s.order.begin();) {
        --it;
        if (*it == keep) continue;
        const AudioClip* victim = *it;
        total -= std::min(total, victim->heldBytes());
        // The clip leaves the list before it is evicted, so a Forget for it would find nothing and
        // leave the iterator valid. erase returns the element after the victim, from which the
        // next --it reaches the next more recent clip.
        it = s.order.erase(it);
        victim->Evict();
    }
}

void AudioCache::Use(const AudioClip& clip) {
    State& s = S();
    s.order.remove(&clip);
    s.order.push_front(&clip);
    Fit(&clip);
}

void AudioCache::Forget(const AudioClip& clip) {
    S().order.remove(&clip);
}

void AudioCache::SetBudget(size_t bytes) {
    S().budget = bytes;
    Fit(nullptr);
}

size_t AudioCache::budget() {
    return S().budget;
}

size_t AudioCache::used() {
    size_t total = 0;
    for (const AudioClip* clip : S().order) total += clip->heldBytes();
    return total;
}

}  // namespace engine::detail
