#pragma once
// The alarm's time arithmetic, apart from any clock or window.

namespace velm::tools::alarm {

struct TimeOfDay {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// The snooze delay's range in whole minutes.
inline constexpr int kMinSnoozeDelay = 3;
inline constexpr int kMaxSnoozeDelay = 10;

// When a snooze given at `now` rings again: `delayMinutes` later (clamped to the range), to the
// millisecond, wrapping past midnight to the next day's early hours.
TimeOfDay snoozeTime(TimeOfDay now, int delayMinutes);

} // namespace velm::tools::alarm
