#include "tools/alarm/AlarmState.h"

namespace velm::tools::alarm {

namespace {

constexpr AlarmStep kSteps[] = {
    // Start Timer leaves a ringing sound and the flashing running: only SNOOZE and End Timer
    // end them.
    {AlarmMode::Active, true, StatusLine{"Alarm Activated", StatusColour::Red}, false, false,
     false},
    // End Timer lets a sound that is playing finish; it only ends the repetition.
    {AlarmMode::Off, false, StatusLine{"Alarm Not Active", StatusColour::Black}, true, true, false},
    // SNOOZE ends the repetition whatever the repeat box says: otherwise the sound it stops
    // would start again within half a second.
    {AlarmMode::Snoozing, true, StatusLine{"Alarm Snoozing", StatusColour::Green}, true, true,
     true},
    // The ring turns the alarm off but leaves the status line as the user last set it.
    {AlarmMode::Ringing, false, std::nullopt, false, false, false},
};

} // namespace

const AlarmStep& alarmStep(AlarmCommand command) {
    return kSteps[static_cast<int>(command)];
}

const AlarmStep& AlarmStatus::apply(AlarmCommand command) {
    const AlarmStep& step = alarmStep(command);
    mode_ = step.mode;
    enabled_ = step.enabled;
    if (step.status)
        status_ = *step.status;
    return step;
}

} // namespace velm::tools::alarm
