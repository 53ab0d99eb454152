/*
 * Keeps the calculator state, which has three statuses. First means a result or cleared value is
 * shown and the next digit starts a new entry. Editing means the user is typing. Error blocks
 * everything but clear. calculate applies the pending operator to operand_ and the entry, stores
 * the result as the new operand, and writes it back as entry text. The sign is kept apart from
 * entry_, which is always unsigned.
 */
#include "tools/calculators/SimpleCalculator.h"

#include "tools/calculators/NumberText.h"

#include <cmath>

namespace velm::tools {

SimpleCalculator::SimpleCalculator(std::string decimalSeparator)
    : separator_(std::move(decimalSeparator)) {
    clear();
}

void SimpleCalculator::clear() {
    status_ = Status::First;
    operand_ = 0;
    pending_ = '=';
    negative_ = false;
    entry_ = "0";
}

void SimpleCalculator::digit(int digit) {
    if (status_ == Status::Error || digit < 0 || digit > 9)
        return;
    const char character = static_cast<char>('0' + digit);
    // A new entry always starts positive, even if the sign was flipped before it.
    if (status_ == Status::First) {
        status_ = Status::Editing;
        negative_ = false;
        entry_ = character;
    } else if (characterCount(entry_) < kMaxEntryLength) {
        // A lone "0" is replaced rather than extended, so no leading zeros build up.
        if (entry_ == "0")
            entry_ = character;
        else
            entry_ += character;
    }
}

void SimpleCalculator::point() {
    if (status_ == Status::Error)
        return;
    if (status_ == Status::First) {
        status_ = Status::Editing;
        negative_ = false;
        entry_ = "0";
    }
    // Only one separator is allowed per entry, and it counts toward the length limit.
    if (entry_.find(separator_) == std::string::npos && characterCount(entry_) < kMaxEntryLength)
        entry_ += separator_;
}

void SimpleCalculator::negate() {
    if (status_ != Status::Error)
        negative_ = !negative_;
}

void SimpleCalculator::back() {
    if (status_ != Status::Editing)
        return;
    // In Editing, entry_ is never empty, so size()-1 is valid. The loop steps back over UTF-8
    // continuation bytes so that a multi-byte separator is removed whole.
    std::size_t last = entry_.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(entry_[last]) & 0xC0) == 0x80)
        --last;
    entry_.erase(last);
    // An emptied entry is a plain 0, so the display and the value agree (no "-0").
    if (entry_.empty()) {
        entry_ = "0";
        negative_ = false;
    }
}

long double SimpleCalculator::entryValue() const {
    const long double value = parseLongNumber(entry_, separator_).value_or(0);
    return negative_ ? -value : value;
}

void SimpleCalculator::enterError() {
    status_ = Status::Error;
}

void SimpleCalculator::calculate(char op) {
    if (status_ == Status::Error)
        return;
    long double value = entryValue();
    // In First, the operator only replaces the pending one, so "5 + *" multiplies next.
    if (status_ == Status::Editing) {
        status_ = Status::First;
        // Percent scales the entry by the pending operator. With operand 200, "+" pending and
        // entry 10, the value becomes 200*10*0.01 = 20, and the sum is 220. With "*" pending, 10
        // becomes 0.1, giving 20.
        if (op == '%') {
            if (pending_ == '*' || pending_ == '/')
                value = value * 0.01L;
            else if (pending_ == '+' || pending_ == '-')
                value = operand_ * value * 0.01L;
        }
        switch (pending_) {
        case '*':
            value = operand_ * value;
            break;
        case '+':
            value = operand_ + value;
            break;
        case '-':
            value = operand_ - value;
            break;
        case '/':
            // Dividing by zero enters the error state and leaves operand_ and pending_ unchanged.
            if (value == 0) {
                enterError();
                return;
            }
            value = operand_ / value;
            break;
        default:
            break;
        }
    }
    operand_ = value;
    pending_ = op;
    // A result beyond the 80-bit range would be written as "inf", which is no number.
    if (!std::isfinite(value)) {
        enterError();
        return;
    }
    negative_ = value < 0;
    // The magnitude is written with up to 15 significant digits, and "e" is used for the exponent
    // form.
    entry_ = formatGeneral(std::fabs(value), 15, separator_, 'e');
    // A result whose text is longer than 15 characters enters the error state instead of being
    // cut.
    if (characterCount(entry_) > kMaxEntryLength)
        enterError();
}

std::string SimpleCalculator::displayText() const {
    if (status_ == Status::Error)
        return errorText_;
    return negative_ ? "-" + entry_ : entry_;
}

} // namespace velm::tools
