#include "ui/clock/ClockAlarm.h"

namespace velm::ui::clock {

namespace {

// Strictly after `now` in the time of day, so that a time set in the past (even earlier in the
// current second) and the time just rung both move to tomorrow.
WallTime nextOccurrence(int alarmMs, const WallTime& now) {
    return now.msOfDay < alarmMs ? WallTime{now.day, alarmMs} : WallTime{now.day + 1, alarmMs};
}

} // namespace

void ClockAlarm::SetAlarmTime(int msOfDay, const WallTime& now) {
    alarmMs_ = ((msOfDay % kMsPerDay) + kMsPerDay) % kMsPerDay;
    due_ = nextOccurrence(alarmMs_, now);
}

void ClockAlarm::Check(const WallTime& now) {
    const bool rings = enabled_ && due_ <= now;
    due_ = nextOccurrence(alarmMs_, now);
    if (rings && OnAlarm)
        OnAlarm();
}

} // namespace velm::ui::clock
