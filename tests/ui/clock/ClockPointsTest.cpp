#include "ui/clock/ClockPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velm::ui::clock {
namespace {

// Guards against a mistyped entry: every point lies within one unit of the rounded circle,
// and exactly the 15 stored deviations differ from it.
TEST(ClockPointsTest, TableIsTheCircleWithItsFifteenStoredDeviations) {
    int deviations = 0;
    for (int i = 0; i < 60; ++i) {
        const double angle = i * 6.0 * std::numbers::pi / 180.0;
        const int x = static_cast<int>(std::lround(8000 * std::sin(angle)));
        const int y = static_cast<int>(std::lround(-8000 * std::cos(angle)));
        const ClockPoint& p = kClockPoints[i];
        EXPECT_LE(std::abs(p.x - x), 1) << "point " << i;
        EXPECT_LE(std::abs(p.y - y), 1) << "point " << i;
        deviations += (p.x != x) + (p.y != y);
    }
    EXPECT_EQ(deviations, 15);
    EXPECT_EQ(kClockPoints[0], (ClockPoint{0, -7999}));
    EXPECT_EQ(kClockPoints[15], (ClockPoint{8000, 0}));
    EXPECT_EQ(kClockPoints[40], (ClockPoint{-6928, 3999}));
}

TEST(ClockPointsTest, ScreenDensitiesAndConversionsTruncate) {
    // 1280 x 1024 pixels on 338 x 270 mm: 378 and 379 pixels per 100 mm.
    const ClockScreen screen = MakeClockScreen(1280, 1024, 338, 270);
    EXPECT_EQ(screen.horizontalDensity, 378);
    EXPECT_EQ(screen.verticalDensity, 379);
    EXPECT_EQ(screen.horizontalResolution, 1280);
    EXPECT_EQ(ToVertical(378, screen), 379);
    EXPECT_EQ(ToVertical(100, screen), 100);  // 100.26
    EXPECT_EQ(ToHorizontal(100, screen), 99); // 99.7
    EXPECT_EQ(ToVertical(-7999, screen), -8020);

    // A screen that does not know its size counts as square.
    const ClockScreen unknown = MakeClockScreen(1280, 1024, 0, 0);
    EXPECT_EQ(ToVertical(49, unknown), 49);
    EXPECT_EQ(ToHorizontal(49, unknown), 49);
}

TEST(ClockPointsTest, CorrectionScalesOnlyTheVerticalParts) {
    const ClockScreen tall = MakeClockScreen(1000, 1000, 200, 100); // twice as dense vertically
    const ClockPointTable points = CorrectedClockPoints(tall);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(points[i].x, kClockPoints[i].x);
        EXPECT_EQ(points[i].y, kClockPoints[i].y * 2);
    }
    EXPECT_EQ(CorrectedClockPoints(MakeClockScreen(1280, 1024, 0, 0)), kClockPoints);
}

} // namespace
} // namespace velm::ui::clock
