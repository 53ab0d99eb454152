/*
 * Checks ClockAlarm, which raises OnAlarm when a Check reaches or passes its due time of day, and
 * TimeJumpDetector, which flags steps where the wall clock moved apart from the monotonic clock.
 * Each alarm case sets the alarm time, enables it, then runs a script of checks and enable
 * toggles, recording the step time of every ring. The cases cover slept-through alarms, snoozes
 * across midnight, the wall clock set either way, and a handler that re-enters Check and sets a
 * new time while ringing.
 */
#include "ui/clock/ClockAlarm.h"
#include "ui/clock/TimeJumpDetector.h"

#include <gtest/gtest.h>

#include <vector>

namespace velm::ui::clock {
namespace {

// Builds a WallTime from a day count and a millisecond of the day, e.g. at(1, 0, 2, 5, 100) is day
// 1 at (2 x 60 + 5) x 1000 + 100 = 125100 ms.
constexpr WallTime at(int day, int h, int m, int s, int ms = 0) {
    return {day, ((h * 60 + m) * 60 + s) * 1000 + ms};
}

// An alarm time is a bare millisecond of the day, with no day.
constexpr int timeOfDay(int h, int m, int s) {
    return at(0, h, m, s).msOfDay;
}

enum class Op { Check, Enable, Disable };
struct Step {
    WallTime when;
    // A step without an op is a Check at its time.
    Op op = Op::Check;
};

// rings lists, in order, the step times at which OnAlarm must fire, so a case fails on a missing
// ring and on a repeated one.
struct AlarmCase {
    const char* name;
    int alarm;      // time of day
    WallTime setAt; // SetAlarmTime, then AlarmEnabled
    std::vector<Step> steps;
    std::vector<WallTime> rings; // the checks that raise OnAlarm
};

TEST(ClockAlarmTest, RingingCheck) {
    const AlarmCase cases[] = {
        {"a later time rings today, once, in the first check at or after it",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 10, 0, 9, 800)},
          {at(0, 10, 0, 10, 200)},
          {at(0, 10, 0, 10, 650)},
          {at(0, 10, 0, 59, 900)},
          {at(0, 10, 1, 0, 300)}},
         {at(0, 10, 0, 10, 200)}},
        {"a time already past, even within the minute, rings tomorrow",
         timeOfDay(10, 0, 10),
         at(0, 10, 0, 30),
         {{at(0, 10, 0, 30, 400)},
          {at(0, 23, 59, 59, 900)},
          {at(1, 0, 0, 0, 300)},
          {at(1, 10, 0, 9, 900)},
          {at(1, 10, 0, 10, 300)},
          {at(1, 10, 0, 10, 750)}},
         {at(1, 10, 0, 10, 300)}},
        {"00:00:00 rings at every midnight",
         timeOfDay(0, 0, 0),
         at(0, 15, 0, 0),
         {{at(0, 23, 59, 59, 800)},
          {at(1, 0, 0, 0, 200)},
          {at(1, 0, 0, 0, 650)},
          {at(1, 0, 0, 59, 900)},
          {at(1, 0, 1, 0, 100)},
          {at(2, 0, 0, 0, 100)}},
         {at(1, 0, 0, 0, 200), at(2, 0, 0, 0, 100)}},
        {"once per match, re-armed after midnight",
         timeOfDay(7, 30, 0),
         at(0, 7, 0, 0),
         {{at(0, 7, 30, 0, 300)},
          {at(0, 7, 30, 0, 750)},
          {at(0, 7, 30, 45)},
          {at(0, 7, 31, 0)},
          {at(1, 7, 29, 59, 900)},
          {at(1, 7, 30, 0, 200)}},
         {at(0, 7, 30, 0, 300), at(1, 7, 30, 0, 200)}},
        {"a minute slept through rings once at the first check after it",
         timeOfDay(10, 0, 10),
         at(0, 9, 59, 0),
         {{at(0, 9, 59, 30)}, {at(0, 10, 20, 0)}, {at(0, 10, 20, 0, 450)}, {at(1, 10, 0, 10, 100)}},
         {at(0, 10, 20, 0), at(1, 10, 0, 10, 100)}},
        {"three days asleep: the missed alarm once, then today's",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 9, 30, 0)}, {at(3, 8, 0, 0)}, {at(3, 8, 0, 0, 450)}, {at(3, 10, 0, 10, 200)}},
         {at(3, 8, 0, 0), at(3, 10, 0, 10, 200)}},
        {"a snooze whose time passed while asleep rings on waking",
         timeOfDay(10, 3, 20),
         at(0, 9, 58, 20, 300),
         {{at(0, 9, 58, 20, 700)}, {at(0, 10, 30, 0)}},
         {at(0, 10, 30, 0)}},
        {"a snooze across midnight",
         timeOfDay(0, 2, 5),
         at(0, 23, 57, 5),
         {{at(0, 23, 59, 59)}, {at(1, 0, 2, 4, 900)}, {at(1, 0, 2, 5, 100)}},
         {at(1, 0, 2, 5, 100)}},
        {"the wall clock set forward past the alarm rings at once",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 9, 30, 0)}, {at(0, 11, 0, 0)}, {at(0, 11, 0, 0, 450)}},
         {at(0, 11, 0, 0)}},
        {"the wall clock set forward short of the alarm waits for it",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 9, 30, 0)}, {at(0, 10, 0, 0)}, {at(0, 10, 0, 10, 100)}},
         {at(0, 10, 0, 10, 100)}},
        {"the wall clock set back before a rung alarm lets it ring again",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 10, 0, 10, 200)}, {at(0, 10, 5, 0)}, {at(0, 9, 59, 0)}, {at(0, 10, 0, 10, 100)}},
         {at(0, 10, 0, 10, 200), at(0, 10, 0, 10, 100)}},
        {"the wall clock set back by seconds after the alarm does not ring it again",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 10, 0, 10, 200)}, {at(0, 10, 0, 30)}, {at(0, 10, 0, 12)}, {at(0, 10, 0, 30)}},
         {at(0, 10, 0, 10, 200)}},
        {"a disabled alarm does not ring, nor does its time when enabled after it",
         timeOfDay(10, 0, 10),
         at(0, 9, 0, 0),
         {{at(0, 9, 0, 0), Op::Disable},
          {at(0, 10, 0, 10, 200)},
          {at(0, 10, 0, 20)},
          {at(0, 10, 0, 20), Op::Enable},
          {at(0, 10, 0, 20, 450)},
          {at(1, 10, 0, 10, 200)}},
         {at(1, 10, 0, 10, 200)}},
    };
    for (const AlarmCase& c : cases) {
        ClockAlarm alarm;
        std::vector<WallTime> rings;
        // The handler runs inside Check, so current holds the time of the step that rang.
        WallTime current;
        alarm.OnAlarm = [&] {
            rings.push_back(current);
        };
        // The alarm time is set before enabling, and setAt decides whether today's time is still
        // ahead: a time passed even seconds earlier waits for tomorrow.
        alarm.SetAlarmTime(c.alarm, c.setAt);
        alarm.setAlarmEnabled(true);
        for (const Step& step : c.steps) {
            current = step.when;
            // Enable and Disable steps pass no time to the alarm; their when only updates current.
            if (step.op == Op::Check)
                alarm.Check(step.when);
            else
                alarm.setAlarmEnabled(step.op == Op::Enable);
        }
        EXPECT_EQ(rings, c.rings) << c.name;
    }
}

TEST(ClockAlarmTest, SetAlarmTimeKeepsTheTimeOfDayOnly) {
    ClockAlarm alarm;
    // A time a whole day too large keeps only its time of day, and because 10:00 is after the 9:00
    // setting time, the alarm is due today.
    alarm.SetAlarmTime(timeOfDay(10, 0, 0) + kMsPerDay, at(0, 9, 0, 0));
    EXPECT_EQ(alarm.AlarmTime(), timeOfDay(10, 0, 0));
    EXPECT_EQ(alarm.Due(), at(0, 10, 0, 0));
    EXPECT_FALSE(alarm.AlarmEnabled()); // off until enabled
}

// A handler that runs a nested event loop gets further ticks inside OnAlarm: they must not
// ring again, and what the handler sets (a snooze) must stand after it returns.
TEST(ClockAlarmTest, HandlerSeesTheAlarmMovedOnAndKeepsWhatItSets) {
    ClockAlarm alarm;
    int rings = 0;
    // Only the first ring runs the nested part, so a repeated ring is counted without recursing
    // further.
    alarm.OnAlarm = [&] {
        if (++rings > 1)
            return;
        alarm.Check(at(0, 10, 0, 0, 650)); // nested ticks
        alarm.Check(at(0, 10, 0, 1, 100));
        // The snooze is set after the nested checks, so it must still stand once the outer Check
        // returns.
        alarm.SetAlarmTime(timeOfDay(10, 5, 1), at(0, 10, 0, 1, 100)); // snooze
    };
    alarm.SetAlarmTime(timeOfDay(10, 0, 0), at(0, 9, 0, 0));
    alarm.setAlarmEnabled(true);
    alarm.Check(at(0, 10, 0, 0, 200));
    EXPECT_EQ(rings, 1);
    // Just before the snooze time nothing rings; the next check after 10:05:01 gives the second
    // ring.
    alarm.Check(at(0, 10, 5, 0, 900));
    EXPECT_EQ(rings, 1);
    alarm.Check(at(0, 10, 5, 1, 300));
    EXPECT_EQ(rings, 2);
}

// The steps run in sequence, each judged against the one before. Drift of 1350 - 450 = 900 ms
// between the clocks passes. An hour back, the move forward after it, and 60 s of wall time over
// 450 ms of monotonic time while asleep all count as jumps.
TEST(TimeJumpDetectorTest, WallClockAgainstMonotonicClock) {
    struct Case {
        const char* name;
        long long wall, monotonic;
        bool jumped;
    };
    const Case steps[] = {
        {"first step", 1'000'000, 50, false},
        {"a tick", 1'000'450, 500, false},
        {"a late tick", 1'003'450, 3'500, false},
        {"drift within a second", 1'004'800, 3'950, false},
        {"set back an hour", 1'004'800 - 3'600'000, 4'400, true},
        {"a tick after it", 1'004'800 - 3'600'000 + 450, 4'850, false},
        {"set forward", 1'004'800 + 5'000, 5'300, true},
        {"asleep: the monotonic clock stood still", 1'004'800 + 65'000, 5'750, true},
    };
    TimeJumpDetector detector;
    for (const Case& s : steps)
        EXPECT_EQ(detector.Step(s.wall, s.monotonic), s.jumped) << s.name;
}

} // namespace
} // namespace velm::ui::clock
