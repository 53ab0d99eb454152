/*
 * Builds the digital face's text and plans what each tick redraws. MakeDigitalText lays the cells
 * out as hour digits, a colon, two minute digits, and optionally a colon and two second digits.
 * PlanDigitalTick computes indices into that same layout. Both use hourCharacters for the hour's
 * width, so the cell positions stay in step between the two.
 */
#include "ui/clock/DigitalFace.h"

namespace velm::ui::clock {

namespace {

void appendTwoDigits(std::string& text, int value) {
    // Expects 0 to 99: 7 gives "07".
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}

// Characters before the first colon.
int hourCharacters(int shownHour, bool leadingZero) {
    // Without a leading zero, 9 takes one character and 10 takes two.
    return shownHour > 9 || leadingZero ? 2 : 1;
}

} // namespace

int ShownHour(int hour, bool twelveHour) {
    if (!twelveHour)
        return hour;
    if (hour == 0)
        return 12;
    // 0 shows as 12, 13 as 1, and 12 stays 12.
    return hour > 12 ? hour - 12 : hour;
}

DigitalText MakeDigitalText(const ClockTime& time, const DigitalOptions& options,
                            std::string_view amText, std::string_view pmText) {
    DigitalText text;
    const int hour = ShownHour(time.hour, options.twelveHour);
    if (hourCharacters(hour, options.leadingZero) == 2)
        appendTwoDigits(text.cells, hour);
    else
        text.cells += static_cast<char>('0' + hour);
    text.cells += ':';
    appendTwoDigits(text.cells, time.minute);
    if (options.showSeconds) {
        text.cells += ':';
        appendTwoDigits(text.cells, time.second);
    }
    if (options.twelveHour) {
        // AM or PM follows the 24-hour value (0 to 11 is AM), not the shown hour.
        const std::string_view ampm = time.hour < 12 ? amText : pmText;
        text.suffix.reserve(ampm.size() + 1);
        text.suffix.push_back(' ');
        text.suffix.append(ampm.data(), ampm.size());
    }
    return text;
}

DigitalLayout LayoutDigital(const ClockRect& area, int cellCount, int cellWidth, int cellHeight,
                            int suffixWidth) {
    DigitalLayout layout;
    layout.cellCount = cellCount;
    layout.cellWidth = cellWidth;
    const int width = cellCount * cellWidth + suffixWidth;
    // Centred in both directions. An area 100 wide holding six cells of 10 and a suffix of 20 (80
    // in all) starts the block at area.left + 10.
    layout.block = {area.left + (area.width - width) / 2, area.top + (area.height - cellHeight) / 2,
                    width, cellHeight};
    return layout;
}

DigitalTickPlan PlanDigitalTick(const ClockTime& drawn, const ClockTime& now,
                                const DigitalOptions& options) {
    DigitalTickPlan plan;
    // The whole hour, not the hour modulo 12: a jump of twelve hours changes AM into PM.
    if (drawn.hour != now.hour) {
        plan.full = true;
        return plan;
    }
    const int hourChars =
        hourCharacters(ShownHour(now.hour, options.twelveHour), options.leadingZero);
    if (drawn.minute != now.minute)
        plan.cells.insert(plan.cells.end(), {hourChars + 1, hourChars + 2});
    if (options.showSeconds && drawn.second != now.second)
        plan.cells.insert(plan.cells.end(), {hourChars + 4, hourChars + 5});
    return plan;
}

} // namespace velm::ui::clock
