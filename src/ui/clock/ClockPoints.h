#pragma once
// The 60 points of the face, one every 6 degrees clockwise from twelve, on a circle of radius
// 8000 in screen orientation, and the correction that keeps the face round on screens whose
// pixels are not square.

#include <array>
#include <cstdint>

namespace velm::ui::clock {

struct ClockPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ClockPoint&) const = default;
};

struct ClockRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ClockRect&) const = default;
};

using ClockPointTable = std::array<ClockPoint, 60>;

// The stored values, which differ from rounding by one unit in 15 places; kept as they are so
// that faces come out pixel for pixel the same.
extern const ClockPointTable kClockPoints;
constexpr int kClockPointRadius = 8000;

// What the face needs to know of the screen: pixels per 100 mm in both directions, and the
// horizontal resolution (the hour markers grow with the face's share of the screen's width).
struct ClockScreen {
    int horizontalDensity = 1;
    int verticalDensity = 1;
    int horizontalResolution = 1;
};

// From the screen's size in pixels and in millimetres. An unknown size (0 mm, as some virtual
// displays report) counts as square pixels.
ClockScreen MakeClockScreen(int widthPixels, int heightPixels, int widthMm, int heightMm);

// v x vertical density / horizontal density, and the reverse, truncating.
int ToVertical(int v, const ClockScreen& screen);
int ToHorizontal(int v, const ClockScreen& screen);

// kClockPoints with every y scaled by ToVertical.
ClockPointTable CorrectedClockPoints(const ClockScreen& screen);

} // namespace velm::ui::clock
