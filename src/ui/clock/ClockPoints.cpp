/*
 * Holds the fixed 60-point table and the correction for pixel shape. MakeClockScreen turns the
 * screen's sizes in pixels and millimetres into densities. ToVertical and ToHorizontal convert
 * lengths between the two axes with those densities. CorrectedClockPoints applies ToVertical to
 * each y value in the table, so that a circle in table units is round on screen.
 */
#include "ui/clock/ClockPoints.h"

namespace velm::ui::clock {

// clang-format off
const ClockPointTable kClockPoints = {{
    {0, -7999}, {836, -7956}, {1663, -7825}, {2472, -7608}, {3253, -7308}, {3999, -6928},
    {4702, -6472}, {5353, -5945}, {5945, -5353}, {6472, -4702}, {6928, -4000}, {7308, -3253},
    {7608, -2472}, {7825, -1663}, {7956, -836}, {8000, 0}, {7956, 836}, {7825, 1663},
    {7608, 2472}, {7308, 3253}, {6928, 4000}, {6472, 4702}, {5945, 5353}, {5353, 5945},
    {4702, 6472}, {3999, 6928}, {3253, 7308}, {2472, 7608}, {1663, 7825}, {836, 7956},
    {0, 7999}, {-836, 7956}, {-1663, 7825}, {-2472, 7608}, {-3253, 7308}, {-4000, 6928},
    {-4702, 6472}, {-5353, 5945}, {-5945, 5353}, {-6472, 4702}, {-6928, 3999}, {-7308, 3253},
    {-7608, 2472}, {-7825, 1663}, {-7956, 836}, {-7999, 0}, {-7956, -836}, {-7825, -1663},
    {-7608, -2472}, {-7308, -3253}, {-6928, -4000}, {-6472, -4702}, {-5945, -5353}, {-5353, -5945},
    {-4702, -6472}, {-3999, -6928}, {-3253, -7308}, {-2472, -7608}, {-1663, -7825}, {-836, -7956},
}};
// clang-format on

ClockScreen MakeClockScreen(int widthPixels, int heightPixels, int widthMm, int heightMm) {
    ClockScreen screen;
    // Kept at least 1 because AnalogLayout divides by it.
    screen.horizontalResolution = widthPixels > 0 ? widthPixels : 1;
    if (widthMm > 0 && heightMm > 0 && widthPixels > 0 && heightPixels > 0) {
        // Integer pixels per 100 mm: 1920 pixels over 480 mm gives 400.
        screen.horizontalDensity = widthPixels * 100 / widthMm;
        screen.verticalDensity = heightPixels * 100 / heightMm;
    }
    // A density of 0 (a screen claiming metres per pixel) would divide by zero later.
    if (screen.horizontalDensity <= 0 || screen.verticalDensity <= 0)
        screen.horizontalDensity = screen.verticalDensity = 1;
    return screen;
}

int ToVertical(int v, const ClockScreen& screen) {
    // The 64-bit product keeps v times the density from overflowing int before the division, and
    // the result truncates: 100 × 400 / 375 = 106.
    return static_cast<int>(static_cast<long long>(v) * screen.verticalDensity /
                            screen.horizontalDensity);
}

int ToHorizontal(int v, const ClockScreen& screen) {
    return static_cast<int>(static_cast<long long>(v) * screen.horizontalDensity /
                            screen.verticalDensity);
}

ClockPointTable CorrectedClockPoints(const ClockScreen& screen) {
    ClockPointTable points = kClockPoints;
    // Only y is scaled; x stays in table units.
    for (ClockPoint& point : points)
        point.y = ToVertical(point.y, screen);
    return points;
}

} // namespace velm::ui::clock
