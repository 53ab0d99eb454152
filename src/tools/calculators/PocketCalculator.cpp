/*
 * Runs a pocket calculator as a state machine driven by single keys. processKey routes each key to
 * separator entry, copy, backspace, an operator, paste, clear, a digit or a unary function.
 * Display changes go through setDisplay, which fires OnDisplayChange; the one exception is the
 * silent removal of a lone "0" before a digit. Status First means the next digit starts a new
 * number, Valid means a number is being typed, and Error means processKey ignores every key but C
 * or Escape. Values are shown with formatGeneral at precision_ significant digits and read back
 * leniently through parseLeadingNumber.
 */
#include "tools/calculators/PocketCalculator.h"

#include "tools/calculators/NumberText.h"

#include <algorithm>
#include <cmath>

namespace velm::tools {

namespace {

// Only ASCII letters are changed.
char32_t upperCase(char32_t key) {
    return key >= U'a' && key <= U'z' ? key - U'a' + U'A' : key;
}

// Enter counts as an operator. As the pending operator it falls into calculate's default case,
// exactly like "=".
bool isOperatorKey(char32_t key) {
    return key == U'+' || key == U'-' || key == U'*' || key == U'/' || key == U'=' ||
           key == calckey::kEnter || key == U'%';
}

// The one-character UTF-8 text of a key, for comparing with the locale's separator.
std::string utf8(char32_t key) {
    std::string text;
    if (key < 0x80) {
        text += static_cast<char>(key);
    } else if (key < 0x800) {
        text += static_cast<char>(0xC0 | (key >> 6));
        text += static_cast<char>(0x80 | (key & 0x3F));
    } else if (key < 0x10000) {
        text += static_cast<char>(0xE0 | (key >> 12));
        text += static_cast<char>(0x80 | ((key >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (key & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (key >> 18));
        text += static_cast<char>(0x80 | ((key >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((key >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (key & 0x3F));
    }
    return text;
}

} // namespace

PocketCalculator::PocketCalculator(NumberLocale locale) : locale_(std::move(locale)) {
}

void PocketCalculator::setPrecision(int precision) {
    precision_ = std::max(2, precision);
}

double PocketCalculator::displayValue() const {
    if (status_ == Status::Error)
        return 0;
    // Leniently: a display shortened by backspace ("1E-") still has the value it shows.
    return parseLeadingNumber(trimBlanks(display_), locale_.decimalSeparator);
}

// Setting the same text fires no OnDisplayChange.
void PocketCalculator::setDisplay(std::string text) {
    if (text == display_)
        return;
    display_ = std::move(text);
    if (OnDisplayChange)
        OnDisplayChange();
}

void PocketCalculator::showValue(double value) {
    // An overflow would show a text that cannot be read back as a number.
    if (!std::isfinite(value)) {
        error();
        return;
    }
    setDisplay(formatGeneral(value, precision_, locale_.decimalSeparator));
}

// From here on processKey accepts only C or Escape, and the display reads as 0.
void PocketCalculator::error() {
    status_ = Status::Error;
    setDisplay("Error");
    beep();
}

void PocketCalculator::beep() {
    if (beepOnError && OnBeep)
        OnBeep();
}

// Only after a result or operator: the display is reset to "0" and the status becomes Valid, so
// the next digit replaces the shown result instead of extending it.
void PocketCalculator::startNumber() {
    if (status_ == Status::First) {
        status_ = Status::Valid;
        setDisplay("0");
    }
}

bool PocketCalculator::isSeparatorKey(char32_t key) const {
    return key == U'.' || key == U',' || utf8(key) == locale_.decimalSeparator;
}

// Escape is mapped to C before the error check, so Escape also clears an error. The hook runs
// after that check, and its key is uppercased again because the hook may substitute a lowercase
// letter.
void PocketCalculator::processKey(char32_t key) {
    key = upperCase(key);
    if (key == calckey::kEscape)
        key = U'C';
    if (status_ == Status::Error && key != U'C')
        return;
    if (OnCalcKey) {
        OnCalcKey(key);
        key = upperCase(key);
    }

    // ".", "," and the locale separator are all accepted, but the locale's separator is what gets
    // inserted. With "," as separator, "12" followed by "." becomes "12,".
    if (isSeparatorKey(key)) {
        startNumber();
        // An exponent takes no fraction, as it takes no further digits.
        if (display_.find(locale_.decimalSeparator) == std::string::npos &&
            display_.find('E') == std::string::npos)
            setDisplay(display_ + locale_.decimalSeparator);
    } else if (key == calckey::kCopy) {
        if (OnCopy)
            OnCopy(display_);
    } else if (key == calckey::kBackspace) {
        backspace();
    } else if (isOperatorKey(key)) {
        calculate(key);
    } else if (key == calckey::kPaste) {
        paste();
    } else if (key == U'C' || key == calckey::kEscape) {
        clear();
    } else if (key >= U'0' && key <= U'9') {
        appendDigit(key);
    } else if (key == U'Q' || key == U'R') {
        if (status_ == Status::Error)
            return;
        const double value = displayValue();
        status_ = Status::First;
        if (key == U'Q') {
            if (value < 0)
                error();
            else
                showValue(std::sqrt(value));
        } else {
            if (value == 0)
                error();
            else
                showValue(1 / value);
        }
    } else if (key == U'_') {
        showValue(-displayValue());
    }
}

// startNumber first, so a backspace on a result leaves "0". One character, or "-" and one
// character, also leaves "0".
void PocketCalculator::backspace() {
    startNumber();
    if (characterCount(display_) == 1 || (characterCount(display_) == 2 && display_[0] == '-')) {
        setDisplay("0");
        return;
    }
    // Whole characters, so that a multi-byte separator goes at once.
    std::size_t last = display_.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(display_[last]) & 0xC0) == 0x80)
        --last;
    setDisplay(display_.substr(0, last));
}

// The pending operator is applied only when a number has been typed since the last operator
// (status Valid). A second operator in a row only replaces the pending one. For example, "2 + 3 *"
// shows 5 at "*", then stores operand 5 and pending "*".
void PocketCalculator::calculate(char32_t key) {
    if (status_ == Status::Valid) {
        status_ = Status::First;
        double value = displayValue();
        // With "*" or "/", percent turns the value into a fraction, so 50 * 10 % gives 5. With "+"
        // or "-" it becomes that percentage of the operand, so 200 + 10 % gives 220. After that,
        // "%" is the pending operator, which calculates nothing.
        if (key == U'%') {
            if (pending_ == U'*' || pending_ == U'/')
                value = value * 0.01;
            else if (pending_ == U'+' || pending_ == U'-')
                value = operand_ * value * 0.01;
        }
        switch (pending_) {
        case U'*':
            showValue(operand_ * value);
            break;
        case U'+':
            showValue(operand_ + value);
            break;
        case U'-':
            showValue(operand_ - value);
            break;
        case U'/':
            if (value != 0)
                showValue(operand_ / value);
            else
                error();
            break;
        default:
            break;
        }
    }
    // After a division by zero the error display reads as 0, so the operand becomes 0.
    pending_ = key;
    operand_ = displayValue();
}

// Every occurrence of the currency symbol is removed and blanks are trimmed, so "$1.5 " reads as
// 1.5. Text that is not strictly a number, including an overflow, shows 0.
void PocketCalculator::paste() {
    if (!OnPaste)
        return;
    const std::optional<std::string> clipboard = OnPaste();
    if (!clipboard)
        return;
    std::string text = *clipboard;
    if (!locale_.currencySymbol.empty()) {
        for (auto at = text.find(locale_.currencySymbol); at != std::string::npos;
             at = text.find(locale_.currencySymbol, at))
            text.erase(at, locale_.currencySymbol.size());
    }
    const auto value = parseNumber(trimBlanks(text), locale_.decimalSeparator);
    showValue(value ? *value : 0);
}

// Memory and the stored operand stay as they are. Pending "=" keeps the next operator from
// combining with anything earlier.
void PocketCalculator::clear() {
    status_ = Status::First;
    setDisplay("0");
    pending_ = U'=';
}

// Digits cannot follow an exponent. The room is the precision plus one for a leading minus sign,
// and the separator takes one of those characters. At precision 15, "1" and the separator leave
// room for 13 more digits. A digit beyond the room only beeps.
void PocketCalculator::appendDigit(char32_t digit) {
    startNumber();
    if (display_ == "0")
        display_.clear(); // the digit replaces it at once, so no change is reported
    if (display_.find('E') != std::string::npos)
        return;
    const std::size_t room =
        static_cast<std::size_t>(precision_) + (display_.starts_with('-') ? 1 : 0);
    if (characterCount(display_) < room)
        setDisplay(display_ + static_cast<char>(digit));
    else
        beep();
}

// Memory operations finish the shown number, so the next digit starts a new one.
void PocketCalculator::memoryPlus() {
    if (status_ == Status::Error)
        return;
    status_ = Status::First;
    memory_ += displayValue();
}

void PocketCalculator::memoryStore() {
    if (status_ == Status::Error)
        return;
    status_ = Status::First;
    memory_ = displayValue();
}

// Status First followed by startNumber leaves it Valid. The recalled value therefore counts as
// typed: a following operator applies the pending operation to it, and a digit extends it.
void PocketCalculator::memoryRecall() {
    if (status_ == Status::Error)
        return;
    status_ = Status::First;
    startNumber();
    showValue(memory_);
}

void PocketCalculator::memoryClear() {
    memory_ = 0;
}

// Pending "=" means the first operator does not combine the value with any earlier operand.
void PocketCalculator::startWith(double value) {
    showValue(value);
    status_ = Status::First;
    pending_ = U'=';
}

// Rewriting the display from its value tidies a half-typed text, so "12," becomes "12" and "1E-"
// becomes "1". The answer is false if showing the value set the error state.
bool PocketCalculator::confirm() {
    if (status_ == Status::Error) {
        beep();
        return false;
    }
    showValue(displayValue());
    return status_ != Status::Error;
}

} // namespace velm::tools
