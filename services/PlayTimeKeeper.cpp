/*
 * Adds the length of each counted frame to today's total in the shared ProgressStore and compares
 * that total with the daily limit. The store holds the totals; _unsaved tracks the seconds added
 * since the last save and decides when Update writes again. A limit set for the run takes
 * precedence over the stored preference until SetLimitMinutes ends it.
 */
#include "services/PlayTimeKeeper.h"

#include <algorithm>

#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "services/ProgressStore.h"

PlayTimeKeeper* PlayTimeKeeper::Instance() {
    PlayTimeKeeper* k = _instance.get();
    return k && !k->isDestroyRequested() ? k : nullptr;
}

void PlayTimeKeeper::SetRunLimit(std::optional<int> minutes) {
    if (minutes) *minutes = std::clamp(*minutes, 0, MaxLimitMinutes);
    _runLimit = minutes;
}

void PlayTimeKeeper::Awake() {
    if (Instance()) return;  // a second services object goes away with its object
    _instance = this;
}

void PlayTimeKeeper::OnDestroy() {
    // A second keeper that never became the instance must not clear the reference to the first.
    if (_instance.get() != this) return;
    SaveNow();
    _instance.Reset();
}

int PlayTimeKeeper::limitMinutes() const {
    if (_runLimit) return *_runLimit;
    // Clamped on reading too, as the stored number may lie outside the range.
    return std::clamp(engine::Preferences::GetInt(LimitPreference, 0), 0, MaxLimitMinutes);
}

void PlayTimeKeeper::SetLimitMinutes(int minutes) {
    _runLimit.reset();
    engine::Preferences::SetInt(LimitPreference, std::clamp(minutes, 0, MaxLimitMinutes));
    engine::Preferences::Save();
}

double PlayTimeKeeper::todaySeconds() const {
    return ProgressStore::Shared().playSeconds(Calendar::Today());
}

bool PlayTimeKeeper::limitReached() const {
    const int limit = limitMinutes();
    if (limit <= 0) return false;
    const Calendar::Day today = Calendar::Today();
    const ProgressStore& store = ProgressStore::Shared();
    if (store.breakLiftedOn() == today) return false;
    // The limit is in minutes and the store counts seconds: 15 minutes are reached at 900 seconds.
    return store.playSeconds(today) >= static_cast<double>(limit) * 60.0;
}

void PlayTimeKeeper::LiftBreakForToday() {
    ProgressStore& store = ProgressStore::Shared();
    store.SetBreakLiftedOn(Calendar::Today());
    store.Save();
    // The save above has also written the play time, so the count towards the next save starts
    // again.
    _unsaved = 0;
}

void PlayTimeKeeper::SaveNow() {
    ProgressStore::Shared().Save();
    _unsaved = 0;
}

void PlayTimeKeeper::Update() {
    const bool inFront = engine::Application::isInFront();
    if (!inFront) {
        // A phone may end an app it has sent to the background: what was
        // played is written when the game leaves the front.
        if (_wasInFront && _unsaved > 0) SaveNow();
        _wasInFront = false;
        return;
    }
    _wasInFront = true;
    const double frame = engine::Time::unscaledDeltaTime();
    // A frame of 0.02 seconds counts, one of 1.5 seconds is dropped whole rather than cut to the
    // longest length.
    if (!_counting || frame <= 0 || frame > LongestCountedFrame) return;
    ProgressStore::Shared().AddPlaySeconds(Calendar::Today(), frame);
    _unsaved += frame;
    if (_unsaved >= SaveEverySeconds) SaveNow();
}
