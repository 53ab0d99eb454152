#pragma once
// Notices a change of the system time: between two steps the wall clock moved by more than a
// second more or less than the monotonic clock. A suspended machine shows the same way, since
// the monotonic clock stands still while it sleeps.

#include <cstdint>
#include <optional>

namespace velm::ui::clock {

class TimeJumpDetector {
public:
    static constexpr std::int64_t kToleranceMs = 1000;
    // Both in milliseconds from any origin; true when the wall clock jumped since the last step.
    bool Step(std::int64_t wallMs, std::int64_t monotonicMs);

private:
    std::optional<std::int64_t> offset_; // wall less monotonic at the last step
};

} // namespace velm::ui::clock
