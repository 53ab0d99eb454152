#pragma once
// The clock's alarm: a time of day, an enabled flag, and the ringing check that runs on every
// tick and whenever the system time changes.
//
// The alarm is due at the next moment of the wall clock (date and time) that shows its time:
// today when that is still ahead, else tomorrow. Every check either rings, when the alarm is
// enabled and the moment has come, or recomputes the moment from the current time. So an
// alarm set for a time already past rings tomorrow; a minute the clock slept through (a
// suspended machine, a blocked program) rings once at the first check after it; and a wall
// clock set back before a rung alarm lets it ring again when the time comes round.

#include "ui/clock/ClockTime.h"

#include <functional>

namespace velm::ui::clock {

class ClockAlarm {
public:
    // Only the time of day counts; `now` is when it is set.
    void SetAlarmTime(int msOfDay, const WallTime& now);
    int AlarmTime() const { return alarmMs_; }
    bool AlarmEnabled() const { return enabled_; }
    void setAlarmEnabled(bool value) { enabled_ = value; }

    // The ringing check. OnAlarm is raised with the next moment already set, so a handler that
    // runs a nested event loop (ticks go on) does not get a second ring for the same time, and
    // what the handler sets (a new time, the flag) stands.
    void Check(const WallTime& now);
    std::function<void()> OnAlarm;

    // When the alarm rings next if enabled.
    WallTime Due() const { return due_; }

private:
    int alarmMs_ = 0;
    bool enabled_ = false;
    WallTime due_{0, 0};
};

} // namespace velm::ui::clock
