// Engine internals: the memory budget of decoded clip samples. Clips report
// each use; when the held bytes pass the budget the clips used longest ago
// drop their samples (they decode again on their next use). Main thread only.
#pragma once

#include <cstddef>

namespace engine {
class AudioClip;
}

namespace engine::detail {

/// The least-recently-used cache of decoded clip samples.
class AudioCache {
public:
    /// Marks the clip used now (adding it), then drops other clips' samples,
    /// oldest use first, until the held bytes fit the budget.
    static void Use(const AudioClip& clip);
    /// Forgets the clip (its samples are gone or it is being destroyed).
    static void Forget(const AudioClip& clip);
    static void SetBudget(size_t bytes);
    static size_t budget();
    /// Bytes the listed clips hold now.
    static size_t used();

private:
    /// Drops samples, oldest use first (never `keep`'s), until the budget holds.
    static void Fit(const AudioClip* keep);
};

}  // namespace engine::detail
