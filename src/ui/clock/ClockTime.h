#pragma once
// The times the clock works with: a time of day as shown, and a moment of the local wall clock.

#include <cstdint>

namespace velm::ui::clock {

struct ClockTime {
    int hour = 0; // 0 to 23
    int minute = 0;
    int second = 0;
    bool operator==(const ClockTime&) const = default;
};

constexpr int kMsPerDay = 24 * 60 * 60 * 1000;

// A local date and time. Days are a running count (a Julian day number will do), so that
// "tomorrow at the same time" is plain arithmetic and moments compare in order.
struct WallTime {
    std::int64_t day = 0;
    int msOfDay = 0; // 0 to kMsPerDay - 1
};

// Spelled out rather than defaulted with <=>: Qt's moc, which reads the control's header, does
// not parse <compare>.
constexpr bool operator<(const WallTime& a, const WallTime& b) {
    return a.day != b.day ? a.day < b.day : a.msOfDay < b.msOfDay;
}
constexpr bool operator<=(const WallTime& a, const WallTime& b) {
    return !(b < a);
}
constexpr bool operator==(const WallTime& a, const WallTime& b) {
    return a.day == b.day && a.msOfDay == b.msOfDay;
}

} // namespace velm::ui::clock
