#pragma once
// The digital face: the digits as cells of equal width, so that a tick redraws only the cells
// whose digits changed.

#include "ui/clock/ClockPoints.h"
#include "ui/clock/ClockTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace velm::ui::clock {

struct DigitalOptions {
    bool twelveHour = false;
    bool leadingZero = true;
    bool showSeconds = true;
};

// "h:mm:ss" (or "hh:mm", ...) as cells, and the suffix (a blank and the AM or PM text) after
// them.
struct DigitalText {
    std::string cells;
    std::string suffix;
};

// The hour as shown: 0 to 23, or 1 to 12 with the twelve-hour display.
int ShownHour(int hour, bool twelveHour);
DigitalText MakeDigitalText(const ClockTime& time, const DigitalOptions& options,
                            std::string_view amText, std::string_view pmText);

// Cells and suffix centred in `area`; every cell is as wide as the digit "8".
struct DigitalLayout {
    ClockRect block; // cells and suffix together
    int cellCount = 0;
    int cellWidth = 0;
    ClockRect Cell(int i) const { // i from 0
        return {block.left + i * cellWidth, block.top, cellWidth, block.height};
    }
    ClockRect Suffix() const {
        const int end = cellCount * cellWidth;
        return {block.left + end, block.top, block.width - end, block.height};
    }
};
DigitalLayout LayoutDigital(const ClockRect& area, int cellCount, int cellWidth, int cellHeight,
                            int suffixWidth);

// What a tick redraws: everything when the hour changed (the cell count, the suffix and the
// hour digits may all change with it), else the minute and seconds cells that changed.
struct DigitalTickPlan {
    bool full = false;
    std::vector<int> cells; // indices from 0, in order
};
DigitalTickPlan PlanDigitalTick(const ClockTime& drawn, const ClockTime& now,
                                const DigitalOptions& options);

} // namespace velm::ui::clock
