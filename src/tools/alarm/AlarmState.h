#pragma once
// The alarm's states and what each command of the Set Alarm window and the clock's ring does
// to them: the clock's enabled flag, the main window's status line, and which of the ringing's
// effects (the repeating sound, the flashing SNOOZE caption, the sound itself) it ends.

#include <optional>
#include <string_view>

namespace velm::tools::alarm {

enum class AlarmMode { Off, Active, Snoozing, Ringing };

enum class AlarmCommand { StartTimer, EndTimer, Snooze, Ring };

// The status line's font colour. WindowText is the desktop's own text colour, which the line
// has only until End Timer first sets it black.
enum class StatusColour { WindowText, Black, Red, Green };

struct StatusLine {
    std::string_view text;
    StatusColour colour;

    friend bool operator==(const StatusLine&, const StatusLine&) = default;
};

inline constexpr StatusLine kStartUpStatus{"Alarm Not Active", StatusColour::WindowText};

struct AlarmStep {
    AlarmMode mode;                   // the state entered
    bool enabled;                     // the clock's AlarmEnabled afterwards
    std::optional<StatusLine> status; // none: the status line stays as it was
    bool endsRepeat;                  // the sound is no longer restarted when it ends
    bool endsFlashing;                // the SNOOZE caption stops flashing and reads "SNOOZE"
    bool stopsSound;                  // a sound that is playing stops at once
};

// The row of the state table for one command. Every command is accepted in every state.
const AlarmStep& alarmStep(AlarmCommand command);

// Follows the commands from start-up: the state and the status line they leave.
class AlarmStatus {
public:
    AlarmMode mode() const { return mode_; }
    bool enabled() const { return enabled_; }
    StatusLine status() const { return status_; }

    const AlarmStep& apply(AlarmCommand command);

private:
    AlarmMode mode_ = AlarmMode::Off;
    bool enabled_ = false;
    StatusLine status_ = kStartUpStatus;
};

} // namespace velm::tools::alarm
