/*
 * Computes when a snooze rings again by adding a clamped delay in minutes.
 */
#include "tools/alarm/AlarmTiming.h"

#include <algorithm>

namespace velm::tools::alarm {

TimeOfDay snoozeTime(TimeOfDay now, int delayMinutes) {
    const int delay = std::clamp(delayMinutes, kMinSnoozeDelay, kMaxSnoozeDelay);
    TimeOfDay next = now;
    next.minute += delay;
    // The delay is at most 10, so one carry is enough: 23:55 plus 10 gives 0:05.
    if (next.minute >= 60) {
        next.minute -= 60;
        next.hour = (next.hour + 1) % 24;
    }
    return next;
}

} // namespace velm::tools::alarm
