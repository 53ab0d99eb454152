/*
 * Integer geometry for the analog clock. AnalogLayout fits a face that is round in millimetres
 * into the area and derives marker size, radius and centre from it. The marker and hand functions
 * then scale entries of a 60-point table (radius kClockPointRadius) down to that radius.
 * PlanAnalogTick and MarkerLightColour decide what a tick redraws and the light edge of a 3-D
 * marker. Geometry and table come in as arguments, and nothing is kept between calls.
 */
#include "ui/clock/AnalogFace.h"

#include <algorithm>

namespace velm::ui::clock {

AnalogGeometry AnalogLayout(const ClockRect& area, const ClockScreen& screen) {
    AnalogGeometry g;
    const int width = area.width;
    const int height = area.height;
    // The height limits the face when a face as tall as the area would be narrower than the area.
    // With square pixels, an area 200 wide and 100 high gives a face 100 wide starting at left +
    // 50.
    if (ToHorizontal(height, screen) < width) {
        const int faceWidth = ToHorizontal(height, screen);
        g.face = {area.left + (width - faceWidth) / 2, area.top, faceWidth, height};
    } else {
        const int faceHeight = ToVertical(width, screen);
        g.face = {area.left, area.top + (height - faceHeight) / 2, width, faceHeight};
    }

    // The marker size grows with the face's share of the screen width: a 100-pixel face on a
    // 1000-pixel screen gives a = 2, so both marker sides are 2 with square pixels.
    const int a = g.face.width * 25 / screen.horizontalResolution;
    g.markerHeight = std::max(ToVertical(a, screen), 1);
    g.markerWidth = std::max(a, 2);

    // The markers' circle keeps them inside the face.
    const int shrinkX = g.markerHeight / 2;
    const int shrinkY = g.markerWidth / 2;
    const int innerLeft = g.face.left + shrinkX;
    const int innerTop = g.face.top + shrinkY;
    const int innerWidth = g.face.width - 2 * shrinkX;
    const int innerHeight = g.face.height - 2 * shrinkY;
    // The radius comes from the inner width only; centreY is the middle of the inner height.
    g.radius = innerWidth / 2;
    g.centreX = innerLeft + g.radius;
    g.centreY = innerTop + innerHeight / 2;
    return g;
}

ClockPoint PointAlong(const AnalogGeometry& g, const ClockPointTable& points, int direction,
                      int distance) {
    // Directions of 60 and up wrap, so 75 uses point 15. Scaling truncates: a distance of 50
    // toward a point with x = 8000 lands 50 pixels right of the centre.
    const ClockPoint& p = points[static_cast<std::size_t>(direction % 60)];
    return {g.centreX + distance * p.x / kClockPointRadius,
            g.centreY + distance * p.y / kClockPointRadius};
}

ClockPoint FacePoint(const AnalogGeometry& g, const ClockPointTable& points, int i) {
    return PointAlong(g, points, i, g.radius);
}

ClockRect HourMarker(const AnalogGeometry& g, const ClockPointTable& points, int i) {
    const ClockPoint p = FacePoint(g, points, i);
    return {p.x - g.markerWidth / 2, p.y - g.markerHeight / 2, g.markerWidth, g.markerHeight};
}

namespace {

// Half-width, length and tail in percent of the radius.
HandKite Kite(const AnalogGeometry& g, const ClockPointTable& points, int k, int halfWidth,
              int length, int tail) {
    HandKite kite;
    // The tip lies along k and the tail points the opposite way (k + 30). The side point is a
    // quarter turn away (k + 15), and base2 mirrors base1 through the centre. For a radius of 100,
    // the hour hand has a tip at 60 pixels, a tail at 15 and a half-width of 7.
    kite.tip = PointAlong(g, points, k, length * g.radius / 100);
    kite.tail = PointAlong(g, points, (k + 30) % 60, tail * g.radius / 100);
    const ClockPoint side = PointAlong(g, points, (k + 15) % 60, halfWidth * g.radius / 100);
    const int dx = side.x - g.centreX;
    const int dy = side.y - g.centreY;
    kite.base1 = {g.centreX + dx, g.centreY + dy};
    kite.base2 = {g.centreX - dx, g.centreY - dy};
    return kite;
}

} // namespace

int HourHandIndex(const ClockTime& time) {
    // The hour hand moves one point every 12 minutes: 3:36 gives 15 + 3 = 18.
    return (time.hour % 12) * 5 + time.minute / 12;
}

HandKite HourHand(const AnalogGeometry& g, const ClockPointTable& points, const ClockTime& time) {
    return Kite(g, points, HourHandIndex(time), 7, 60, 15);
}

HandKite MinuteHand(const AnalogGeometry& g, const ClockPointTable& points, const ClockTime& time) {
    return Kite(g, points, time.minute, 5, 80, 20);
}

HandLine SecondHand(const AnalogGeometry& g, const ClockPointTable& points, int second) {
    return {{g.centreX, g.centreY}, PointAlong(g, points, second, 80 * g.radius / 100)};
}

std::optional<Rgb> MarkerLightColour(const Rgb& dots) {
    // Parts are converted one at a time, and any part equal to 255 stops the loop with nothing.
    // For example, (128, 0, 192) becomes (255, 0, 255).
    int parts[3] = {dots.red, dots.green, dots.blue};
    for (int& v : parts) {
        if (v == 255)
            return std::nullopt;
        if (v == 192)
            v = 255;
        else if (v != 0)
            v = std::min(v + 127, 255);
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

AnalogTickPlan PlanAnalogTick(const ClockTime& drawn, const ClockTime& now, bool showSeconds) {
    AnalogTickPlan plan;
    // Hours compare modulo 12 because 13:00 and 1:00 put the hands in the same places.
    plan.moveHands = drawn.hour % 12 != now.hour % 12 || drawn.minute != now.minute;
    // Moving hands paint over the second hand's pixels, so it comes off first even when the
    // second itself has not changed (a jump of whole minutes).
    const bool second = showSeconds && (drawn.second != now.second || plan.moveHands);
    plan.eraseSecondHand = plan.drawSecondHand = second;
    return plan;
}

} // namespace velm::ui::clock
