#pragma once
// The simple calculator: digits, decimal separator, sign, backspace, clear and the operators
// "+", "-", "*", "/", "%" and "=", on 80-bit values; the shown number never takes more than
// 15 characters besides its sign.

#include <string>

namespace velm::tools {

class SimpleCalculator {
public:
    enum class Status { First, Editing, Error };

    // The longest entry text.
    static constexpr std::size_t kMaxEntryLength = 15;

    explicit SimpleCalculator(std::string decimalSeparator = ".");

    // The button actions; all but clear do nothing in the error state.
    void clear();
    void digit(int digit);
    void point();
    void negate();
    void back();
    // "+", "-", "*", "/", "%" or "=".
    void calculate(char op);

    // The text shown: the sign and the entry text, or the error text.
    std::string displayText() const;
    Status status() const { return status_; }
    const std::string& decimalSeparator() const { return separator_; }
    void setErrorText(std::string text) { errorText_ = std::move(text); }

private:
    long double entryValue() const;
    void enterError();

    std::string separator_;
    std::string errorText_ = "Error";
    std::string entry_ = "0";
    bool negative_ = false;
    Status status_ = Status::First;
    long double operand_ = 0;
    char pending_ = '=';
};

} // namespace velm::tools
