/*
 * Checks two parts of the alarm that need no window. snoozeTime adds a snooze delay to a time of
 * day. AlarmStatus is a state machine: AlarmCommand values move it between modes, and it reports
 * whether the clock's alarm is enabled and which status text and colour to show. Each snooze case
 * stands alone, while the status cases form one walk in which each row starts from the state the
 * previous row left.
 */
#include "tools/alarm/AlarmState.h"
#include "tools/alarm/AlarmTiming.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velm::tools::alarm {

// Lets gtest print a TimeOfDay as hour:minute:second.millisecond in failure messages; it is found
// by argument-dependent lookup, so it must stay in TimeOfDay's namespace.
void PrintTo(const TimeOfDay& t, std::ostream* out) {
    *out << t.hour << ':' << t.minute << ':' << t.second << '.' << t.millisecond;
}

namespace {

// The delay is first clamped to 3..10 minutes, and the hour wraps at 24: 23:57:05 plus 5 gives
// 0:02:05, and 23:50 plus 10 lands exactly on 0:00:00.
TEST(SnoozeTime, AddsTheDelayAcrossTheHourAndMidnightKeepingSecondsAndMilliseconds) {
    const struct {
        const char* name;
        TimeOfDay now;
        int delay;
        TimeOfDay rings;
    } cases[] = {
        {"within the hour", {14, 10, 0, 0}, 5, {14, 15, 0, 0}},
        {"09:58:20 + 5 crosses the hour", {9, 58, 20, 0}, 5, {10, 3, 20, 0}},
        {"23:57:05 + 5 crosses midnight", {23, 57, 5, 0}, 5, {0, 2, 5, 0}},
        {"to the minute's end", {8, 54, 59, 999}, 5, {8, 59, 59, 999}},
        {"exactly onto the hour", {8, 55, 0, 0}, 5, {9, 0, 0, 0}},
        {"longest delay at midnight", {23, 50, 0, 0}, 10, {0, 0, 0, 0}},
        {"milliseconds kept", {12, 0, 1, 450}, 3, {12, 3, 1, 450}},
        {"delay below the range is 3", {12, 0, 0, 0}, 0, {12, 3, 0, 0}},
        {"delay above the range is 10", {12, 0, 0, 0}, 99, {12, 10, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snoozeTime(c.now, c.delay), c.rings) << c.name;
}

// The status lines the commands produce; the starting line differs from kNotActive only in its
// colour.
constexpr StatusLine kNotActive{"Alarm Not Active", StatusColour::Black};
constexpr StatusLine kActivated{"Alarm Activated", StatusColour::Red};
constexpr StatusLine kSnoozing{"Alarm Snoozing", StatusColour::Green};

TEST(AlarmStatus, StartsOffWithTheDesktopsTextColour) {
    const AlarmStatus status;
    EXPECT_EQ(status.mode(), AlarmMode::Off);
    EXPECT_FALSE(status.enabled());
    EXPECT_EQ(status.status(), (StatusLine{"Alarm Not Active", StatusColour::WindowText}));
}

// A walk through the state table: each command from the state the previous one left.
TEST(AlarmStatus, CommandsMoveBetweenTheStatesAndTheRingKeepsTheStatusLine) {
    // Ring never changes the status line, so it keeps what the previous command set, even the
    // uncoloured starting line; only Active and Snoozing leave the alarm enabled, and Snooze works
    // from Off too.
    const struct {
        AlarmCommand command;
        AlarmMode mode;
        bool enabled;
        StatusLine status;
    } walk[] = {
        {AlarmCommand::Ring,
         AlarmMode::Ringing,
         false,
         {"Alarm Not Active", StatusColour::WindowText}},
        {AlarmCommand::StartTimer, AlarmMode::Active, true, kActivated},
        {AlarmCommand::Ring, AlarmMode::Ringing, false, kActivated},
        {AlarmCommand::Snooze, AlarmMode::Snoozing, true, kSnoozing},
        {AlarmCommand::Ring, AlarmMode::Ringing, false, kSnoozing},
        {AlarmCommand::StartTimer, AlarmMode::Active, true, kActivated},
        {AlarmCommand::Snooze, AlarmMode::Snoozing, true, kSnoozing},
        {AlarmCommand::EndTimer, AlarmMode::Off, false, kNotActive},
        {AlarmCommand::Snooze, AlarmMode::Snoozing, true, kSnoozing},
        {AlarmCommand::EndTimer, AlarmMode::Off, false, kNotActive},
    };
    AlarmStatus status;
    int step = 0;
    for (const auto& s : walk) {
        SCOPED_TRACE(testing::Message() << "step " << ++step);
        status.apply(s.command);
        EXPECT_EQ(status.mode(), s.mode);
        EXPECT_EQ(status.enabled(), s.enabled);
        EXPECT_EQ(status.status(), s.status);
    }
}

} // namespace
} // namespace velm::tools::alarm
