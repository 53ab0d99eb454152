/*
 * Keeps the offset of wall time less monotonic time between calls; the first call only records it
 * and returns false.
 */
#include "ui/clock/TimeJumpDetector.h"

namespace velm::ui::clock {

bool TimeJumpDetector::Step(std::int64_t wallMs, std::int64_t monotonicMs) {
    const std::int64_t offset = wallMs - monotonicMs;
    // A change of exactly 1000 ms either way does not count.
    const bool jumped =
        offset_ && (offset - *offset_ > kToleranceMs || *offset_ - offset > kToleranceMs);
    offset_ = offset;
    return jumped;
}

} // namespace velm::ui::clock
