// The child's play time per day and the daily limit a grown-up may set.
//
// Time counts while the game is in front (Application::isInFront: the
// window shown and not minimised, the app not in the background) and no
// break is on; a frame longer than LongestCountedFrame (the device slept,
// the process was stopped) counts nothing. The time goes into the progress
// store under today's date and is saved at least every SaveEverySeconds of
// play, when the game leaves the front, and when the keeper ends.
//
// The limit is the preference "dailyPlayMinutes" (0: off), or a limit set
// for one run (the command line). It is reached once today's play time is
// at least the limit, unless a grown-up lifted the break today; a new day
// starts afresh.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/Calendar.h"

/// Counts play time and holds the daily limit (on the services object).
class PlayTimeKeeper final : public engine::ComponentOf<PlayTimeKeeper> {
public:
    /// Preference key of the daily limit, whole minutes (0: off).
    static constexpr std::string_view LimitPreference = "dailyPlayMinutes";
    /// The limits a grown-up picks from on the parent's page, minutes (0: off).
    static constexpr std::array<int, 5> LimitChoices{0, 15, 30, 45, 60};
    /// Longest limit taken, minutes (a whole day).
    static constexpr int MaxLimitMinutes = 24 * 60;
    /// A frame longer than this (seconds) is a gap, not play.
    static constexpr float LongestCountedFrame = 1.0f;
    /// Play time is saved at least this often while playing, seconds.
    static constexpr double SaveEverySeconds = 60;

    /// The keeper of the services object (null when none lives).
    static PlayTimeKeeper* Instance();

    /// A limit for this run only, minutes (the command line); nothing: the
    /// preference again. Out-of-range values are clamped to 0 .. MaxLimitMinutes.
    static void SetRunLimit(std::optional<int> minutes);

    /// The daily limit in force, minutes (0: off).
    int limitMinutes() const;
    /// Stores the daily limit (clamped to 0 .. MaxLimitMinutes) as the
    /// preference, saved at once; ends a run-only limit.
    void SetLimitMinutes(int minutes);
    /// Seconds played today.
    double todaySeconds() const;
    /// True while the limit is on, reached today and not lifted today.
    bool limitReached() const;
    /// A grown-up lifts the break for the rest of today (saved).
    void LiftBreakForToday();
    /// Stops or restarts the count (the break screen stops it).
    void SetCounting(bool on) { _counting = on; }
    /// Writes the play time now.
    void SaveNow();

    /// Becomes the instance (the first keeper only).
    void Awake() override;
    /// Adds the frame to today's play time when it counts.
    void Update() override;
    /// Saves and clears the instance.
    void OnDestroy() override;

private:
    double _unsaved = 0;
    bool _counting = true;
    bool _wasInFront = true;
    static inline engine::Ref<PlayTimeKeeper> _instance;
    static inline std::optional<int> _runLimit;
};
