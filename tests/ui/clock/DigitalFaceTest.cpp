/*
 * Checks the digital clock face. MakeDigitalText turns a time and options into fixed-width
 * character cells plus an am/pm suffix. LayoutDigital centres the cells and suffix together as one
 * block in an area. PlanDigitalTick decides whether a tick redraws everything or only some cell
 * indices.
 */
#include "ui/clock/DigitalFace.h"

#include <gtest/gtest.h>

namespace velm::ui::clock {
namespace {

constexpr DigitalOptions kMainWindow{true, false, true}; // 12-hour, no leading zero, seconds
// 24-hour time with a leading zero and seconds, so the hour always fills cells 0 and 1.
constexpr DigitalOptions k24{false, true, true};

TEST(DigitalFaceTest, TextCellsAndSuffix) {
    struct Case {
        ClockTime time;
        DigitalOptions options;
        const char* cells;
        const char* suffix;
    };
    // In 12-hour mode midnight and noon show as 12. The suffix is a space before the am or pm text
    // passed in, and it is empty in 24-hour mode.
    const Case cases[] = {
        {{9, 5, 7}, kMainWindow, "9:05:07", " am."},
        {{21, 5, 7}, kMainWindow, "9:05:07", " pm."},
        {{0, 30, 0}, kMainWindow, "12:30:00", " am."},
        {{12, 0, 0}, kMainWindow, "12:00:00", " pm."},
        {{9, 5, 7}, {false, true, false}, "09:05", ""},
        {{9, 5, 7}, {false, false, true}, "9:05:07", ""},
        {{21, 5, 7}, {false, false, true}, "21:05:07", ""},
        {{9, 5, 7}, {true, true, false}, "09:05", " am."},
    };
    for (const Case& c : cases) {
        const DigitalText text = MakeDigitalText(c.time, c.options, "am.", "pm.");
        EXPECT_EQ(text.cells, c.cells);
        EXPECT_EQ(text.suffix, c.suffix) << c.cells;
    }
}

TEST(DigitalFaceTest, LayoutCentresCellsAndSuffix) {
    // 7 cells of 11 x 22 and a suffix 30 wide in the main window's area.
    const DigitalLayout layout = LayoutDigital({2, 2, 134, 45}, 7, 11, 22, 30);
    // The block is 7 x 11 + 30 = 107 wide, offset (134 - 107) / 2 = 13 across and (45 - 22) / 2 =
    // 11 down.
    EXPECT_EQ(layout.block, (ClockRect{2 + 13, 2 + 11, 107, 22}));
    EXPECT_EQ(layout.Cell(0), (ClockRect{15, 13, 11, 22}));
    // Cells step by their width, so cell 6 starts 66 in and the suffix follows the seventh cell at
    // 77.
    EXPECT_EQ(layout.Cell(6), (ClockRect{15 + 66, 13, 11, 22}));
    EXPECT_EQ(layout.Suffix(), (ClockRect{15 + 77, 13, 30, 22}));
    // Too wide for the area: it overhangs both sides alike (halves toward zero).
    EXPECT_EQ(LayoutDigital({0, 0, 10, 10}, 8, 2, 5, 1).block, (ClockRect{-3, 2, 17, 5}));
}

TEST(DigitalFaceTest, TickRedrawsChangedMinuteAndSecondCellsAndAllOnANewHour) {
    using Cells = std::vector<int>;
    struct Case {
        const char* name;
        ClockTime drawn, now;
        DigitalOptions options;
        bool full;
        Cells cells;
    };
    // Cell indices count the colons, so in 14:59:00 the minute fills cells 3 and 4 and the seconds
    // 6 and 7, each shifted one left for a one-character hour. Both cells of a changed field
    // redraw even when one digit is unchanged. A new hour or a switch between am and pm redraws
    // everything.
    const Case cases[] = {
        {"new hour", {14, 59, 59}, {15, 0, 0}, k24, true, {}},
        {"new minute, two-character hour", {14, 58, 59}, {14, 59, 0}, k24, false, {3, 4, 6, 7}},
        {"new minute, one-character hour",
         {9, 58, 59},
         {9, 59, 0},
         kMainWindow,
         false,
         {2, 3, 5, 6}},
        {"new second", {10, 0, 1}, {10, 0, 2}, k24, false, {6, 7}},
        {"new second, one-character hour", {21, 0, 1}, {21, 0, 2}, kMainWindow, false, {5, 6}},
        {"same second", {10, 0, 1}, {10, 0, 1}, k24, false, {}},
        {"new second, no seconds shown", {10, 0, 1}, {10, 0, 2}, {false, true, false}, false, {}},
        {"new minute, no seconds shown",
         {10, 0, 59},
         {10, 1, 0},
         {false, true, false},
         false,
         {3, 4}},
        {"noon: AM turns PM", {11, 59, 59}, {12, 0, 0}, kMainWindow, true, {}},
        {"twelve hours later: AM turns PM", {2, 0, 0}, {14, 0, 0}, kMainWindow, true, {}},
    };
    for (const Case& c : cases) {
        const DigitalTickPlan plan = PlanDigitalTick(c.drawn, c.now, c.options);
        EXPECT_EQ(plan.full, c.full) << c.name;
        EXPECT_EQ(plan.cells, c.cells) << c.name;
    }
}

} // namespace
} // namespace velm::ui::clock
