/*
 * Checks the analog clock face's geometry and drawing decisions. AnalogLayout fits a face that
 * stays round in millimetres into an area and sizes its hour markers. FacePoint, HourMarker and
 * the hand functions scale the point table to that geometry. HourHandIndex picks the hour hand's
 * step, MarkerLightColour derives a lighter marker colour, and PlanAnalogTick decides what a tick
 * erases, moves and draws. The expected numbers are traced by hand from the rules noted beside
 * them.
 */
#include "ui/clock/AnalogFace.h"

#include <gtest/gtest.h>

namespace velm::ui::clock {
namespace {

// A screen of unknown size counts as square, so on it the face is as many pixels wide as high.
const ClockScreen kSquare = MakeClockScreen(1280, 1024, 0, 0);

TEST(AnalogFaceTest, MainWindowAreaGivesARoundFaceCentredHorizontally) {
    const AnalogGeometry g = AnalogLayout({2, 2, 138, 49}, kSquare);
    // The area is 138 wide and 49 high, so the face is the 49-pixel square, moved (138 - 49) / 2 =
    // 44 to the right, with the half truncated.
    EXPECT_EQ(g.face, (ClockRect{2 + 44, 2, 49, 49}));
    // 49 x 25 / 1280 = 0: markers 2 x 1, so the circle is 47 high and 49 wide.
    EXPECT_EQ(g.markerWidth, 2);
    EXPECT_EQ(g.markerHeight, 1);
    EXPECT_FALSE(g.LargeMarkers());
    EXPECT_EQ(g.radius, 24);
    // The centre is the face's left edge plus the radius, 46 + 24 = 70; the 47-high circle sits
    // one pixel below the face top at 3, so its centre is 3 + 23.
    EXPECT_EQ(g.centreX, 46 + 24);
    EXPECT_EQ(g.centreY, 3 + 23);
}

TEST(AnalogFaceTest, FaceStaysRoundInMillimetres) {
    struct Case {
        const char* name;
        ClockRect area;
        ClockScreen screen;
        ClockRect face;
    };
    // The dense-rows screen has 1000 pixels over 200 mm across and 1000 over 100 mm down, so a
    // face 49 high is 49 / 2 = 24 wide, at (138 - 24) / 2 = 57; in the narrow area the width of 20
    // binds instead, giving a face 40 high at (100 - 40) / 2 = 30.
    const Case cases[] = {
        {"tall area: centred vertically", {0, 0, 49, 138}, kSquare, {0, 44, 49, 49}},
        {"square area", {5, 5, 60, 60}, kSquare, {5, 5, 60, 60}},
        // Pixels twice as dense vertically: a face 49 pixels high is 24 pixels wide.
        {"dense rows", {0, 0, 138, 49}, MakeClockScreen(1000, 1000, 200, 100), {57, 0, 24, 49}},
        {"dense rows, narrow area",
         {0, 0, 20, 100},
         MakeClockScreen(1000, 1000, 200, 100),
         {0, 30, 20, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalogLayout(c.area, c.screen).face, c.face) << c.name;
}

// On kSquare the expected widths fit side x 25 / 1280, raised to at least 2, so 154 gives 3 and
// 400 gives 7. The height follows from the width by the density ratio and is raised to at least 1.
// Large needs both values above those minimums, so 3 x 1 stays small.
TEST(AnalogFaceTest, MarkersAreLargeOnlyAboveTwoByOnePixels) {
    struct Case {
        int faceSide;
        ClockScreen screen;
        int a, b;
        bool large;
    };
    const Case cases[] = {
        {49, kSquare, 2, 1, false},  // a = 0, raised to 2; b from 0, raised to 1
        {103, kSquare, 2, 2, false}, // a = 2: not above 2
        {154, kSquare, 3, 3, true},
        {400, kSquare, 7, 7, true},
        // b = a x 100 / 200: 3 wide but 1 high.
        {160, MakeClockScreen(1280, 1000, 100, 200), 3, 1, false},
    };
    for (const Case& c : cases) {
        // The area is three times as high as wide, so on each of these screens its width sets the
        // face side.
        const AnalogGeometry g = AnalogLayout({0, 0, c.faceSide, c.faceSide * 3}, c.screen);
        EXPECT_EQ(g.markerWidth, c.a) << c.faceSide;
        EXPECT_EQ(g.markerHeight, c.b) << c.faceSide;
        EXPECT_EQ(g.LargeMarkers(), c.large) << c.faceSide;
    }
}

// These geometry values are set by hand without AnalogLayout, so each expected point is a table
// entry scaled by radius / 8000 from the centre and truncated.
TEST(AnalogFaceTest, PointsMarkersAndHandsFollowThePointTable) {
    AnalogGeometry g;
    g.radius = 100;
    g.centreX = 200;
    g.centreY = 150;
    g.markerWidth = 7;
    g.markerHeight = 5;
    EXPECT_EQ(FacePoint(g, kClockPoints, 0), (ClockPoint{200, 150 - 99})); // 7999 truncates
    EXPECT_EQ(FacePoint(g, kClockPoints, 45), (ClockPoint{200 - 99, 150}));
    // The marker is centred on the rim point at index 15: 300 - 7 / 2 = 297 and 150 - 5 / 2 = 148.
    EXPECT_EQ(HourMarker(g, kClockPoints, 15), (ClockRect{300 - 3, 150 - 2, 7, 5}));

    // Three o'clock: tip 60 along index 15, tail 15 along 45, base 7 along 30 and back.
    const HandKite hour = HourHand(g, kClockPoints, {3, 0, 0});
    EXPECT_EQ(hour.tip, (ClockPoint{260, 150}));
    EXPECT_EQ(hour.tail, (ClockPoint{200 - 14, 150}));
    EXPECT_EQ(hour.base1, (ClockPoint{200, 150 + 6}));
    EXPECT_EQ(hour.base2, (ClockPoint{200, 150 - 6}));
    // Lines() starts at base1, then base2, and its last line ends at the tail; only those
    // endpoints are checked.
    const auto lines = hour.Lines();
    EXPECT_EQ(lines[0].from, hour.base1);
    EXPECT_EQ(lines[1].from, hour.base2);
    EXPECT_EQ(lines[3].to, hour.tail);

    // At 3:30 the minute hand points straight down with its tail above the centre, so its base
    // lies across it horizontally, unlike the hour hand's vertical base at three.
    const HandKite minute = MinuteHand(g, kClockPoints, {3, 30, 0});
    EXPECT_EQ(minute.tip, (ClockPoint{200, 150 + 79}));
    EXPECT_EQ(minute.tail, (ClockPoint{200, 150 - 19}));
    EXPECT_EQ(minute.base1, (ClockPoint{200 - 4, 150}));

    // The second hand is one line from the centre, 80 along index 15, ending at 280.
    const HandLine second = SecondHand(g, kClockPoints, 15);
    EXPECT_EQ(second.from, (ClockPoint{200, 150}));
    EXPECT_EQ(second.to, (ClockPoint{280, 150}));
}

// The cases fit (hour mod 12) x 5 + minute / 12: 3:30 gives 15 + 2 = 17, 23:59 gives 55 + 4 = 59,
// and both 0:00 and 12:00 give 0.
TEST(AnalogFaceTest, HourHandIndex) {
    struct Case {
        ClockTime time;
        int index;
    };
    const Case cases[] = {{{3, 30, 0}, 17}, {{3, 59, 0}, 19}, {{15, 11, 0}, 15},
                          {{0, 0, 0}, 0},   {{12, 0, 0}, 0},  {{23, 59, 59}, 59}};
    for (const Case& c : cases)
        EXPECT_EQ(HourHandIndex(c.time), c.index) << c.time.hour << ":" << c.time.minute;
}

// The cases fit this rule: each non-zero channel gains 127, capped at 255, and a zero channel
// stays zero. A colour with any channel already at 255 gives no light colour.
TEST(AnalogFaceTest, MarkerLightColour) {
    struct Case {
        Rgb dots;
        std::optional<Rgb> light;
    };
    const Case cases[] = {
        {{0, 128, 128}, Rgb{0, 255, 255}}, // the default teal
        {{192, 0, 64}, Rgb{255, 0, 191}},    {{0, 0, 0}, Rgb{0, 0, 0}},
        {{200, 1, 129}, Rgb{255, 128, 255}}, // v + 127 stops at 255
        {{255, 0, 0}, std::nullopt},         // the desktop's highlight colour
        {{10, 20, 255}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkerLightColour(c.dots), c.light)
            << c.dots.red << "," << c.dots.green << "," << c.dots.blue;
}

// The second hand is erased and redrawn whenever the drawn second differs, and the hour and minute
// hands move when the minute changes. Nothing happens when the hands would land in the same
// places, as twelve hours apart shows. Without a second hand only the move remains.
TEST(AnalogFaceTest, TickPlan) {
    struct Case {
        const char* name;
        ClockTime drawn, now;
        bool showSeconds;
        AnalogTickPlan plan;
    };
    const Case cases[] = {
        {"same second", {10, 8, 30}, {10, 8, 30}, true, {false, false, false}},
        {"next second", {10, 8, 30}, {10, 8, 31}, true, {true, false, true}},
        {"next minute", {10, 8, 59}, {10, 9, 0}, true, {true, true, true}},
        {"next hour", {10, 59, 59}, {11, 0, 0}, true, {true, true, true}},
        {"no second hand", {10, 8, 30}, {10, 8, 31}, false, {false, false, false}},
        {"no second hand, next minute", {10, 8, 59}, {10, 9, 0}, false, {false, true, false}},
        // The moving hands paint over the second hand: it comes off and back on.
        {"whole minutes later", {10, 8, 30}, {10, 12, 30}, true, {true, true, true}},
        {"twelve hours later: same hands", {1, 8, 30}, {13, 8, 30}, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        const AnalogTickPlan plan = PlanAnalogTick(c.drawn, c.now, c.showSeconds);
        EXPECT_EQ(plan.eraseSecondHand, c.plan.eraseSecondHand) << c.name;
        EXPECT_EQ(plan.moveHands, c.plan.moveHands) << c.name;
        EXPECT_EQ(plan.drawSecondHand, c.plan.drawSecondHand) << c.name;
    }
}

} // namespace
} // namespace velm::ui::clock
