#pragma once
// The analog face: where the face, its markers and its hands go inside the control, and what a
// tick has to draw again.

#include "ui/clock/ClockPoints.h"
#include "ui/clock/ClockTime.h"

#include <array>
#include <optional>

namespace velm::ui::clock {

struct AnalogGeometry {
    ClockRect face;       // filled with the background; round in millimetres
    int markerWidth = 2;  // a
    int markerHeight = 1; // b
    int radius = 0;       // r: the markers' circle
    int centreX = 0;
    int centreY = 0;
    // Hour markers get a 3-D frame and minute dots are drawn only when the markers are
    // large enough to show them.
    bool LargeMarkers() const { return markerWidth > 2 && markerHeight > 1; }
};

// `area` is the client area less bevels and border.
AnalogGeometry AnalogLayout(const ClockRect& area, const ClockScreen& screen);

// Point i of the face (0 to 59), and the point at `distance` pixels along direction i.
ClockPoint FacePoint(const AnalogGeometry& geometry, const ClockPointTable& points, int i);
ClockPoint PointAlong(const AnalogGeometry& geometry, const ClockPointTable& points, int direction,
                      int distance);

// The hour marker at point i: a wide, b high, centred on it.
ClockRect HourMarker(const AnalogGeometry& geometry, const ClockPointTable& points, int i);

// A hand is the outline of a kite: base 1 to tip, base 2 to tip, base 1 to tail, base 2 to tail.
struct HandKite {
    ClockPoint tip, tail, base1, base2;
    struct Line {
        ClockPoint from, to;
    };
    std::array<Line, 4> Lines() const {
        return {{{base1, tip}, {base2, tip}, {base1, tail}, {base2, tail}}};
    }
};

int HourHandIndex(const ClockTime& time); // hour (mod 12) x 5 + minute / 12
HandKite HourHand(const AnalogGeometry& geometry, const ClockPointTable& points,
                  const ClockTime& time);
HandKite MinuteHand(const AnalogGeometry& geometry, const ClockPointTable& points,
                    const ClockTime& time);

// The second hand: one line from the centre; drawn inverting, so drawing it again removes it.
struct HandLine {
    ClockPoint from, to;
};
HandLine SecondHand(const AnalogGeometry& geometry, const ClockPointTable& points, int second);

// A colour as 8-bit red, green and blue parts.
struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The light edge of a 3-D hour marker filled with `dots`: each part 0 stays 0, 192 becomes
// 255, any other value v becomes v + 127 (at most 255). Nothing when a part is 255: the edge
// then takes the desktop's button-highlight colour.
std::optional<Rgb> MarkerLightColour(const Rgb& dots);

// What a tick draws on the analog face, in this order. The second hand comes off before the
// other hands move and goes back on after them, so that it is inverted only over the pixels
// it inverted before.
struct AnalogTickPlan {
    bool eraseSecondHand = false; // invert the old second hand again
    bool moveHands = false;       // old hour and minute hands in the background, new ones on
    bool drawSecondHand = false;  // invert the new second hand
};
AnalogTickPlan PlanAnalogTick(const ClockTime& drawn, const ClockTime& now, bool showSeconds);

} // namespace velm::ui::clock
