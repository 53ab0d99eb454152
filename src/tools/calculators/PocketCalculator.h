#pragma once
// The key processing of the calculator dialog's keypad: a pocket calculator with a pending
// operator, percent, square root, reciprocal, memory and a one-line display text. Keys are
// characters, as the keypad buttons and the keyboard send them.

#include <functional>
#include <optional>
#include <string>

namespace velm::tools {

// Keys that are not printable characters.
namespace calckey {
inline constexpr char32_t kNone = 0;
inline constexpr char32_t kCopy = 0x03; // Ctrl+C
inline constexpr char32_t kBackspace = 0x08;
inline constexpr char32_t kEnter = 0x0D;
inline constexpr char32_t kPaste = 0x16; // Ctrl+V
inline constexpr char32_t kEscape = 0x1B;
} // namespace calckey

// What the calculator takes from the user's locale.
struct NumberLocale {
    std::string decimalSeparator = ".";
    std::string currencySymbol = "$";
};

class PocketCalculator {
public:
    enum class Status { First, Valid, Error };

    explicit PocketCalculator(NumberLocale locale = {});

    // Significant digits shown and the most characters that may be typed; at least 2.
    int precision() const { return precision_; }
    void setPrecision(int precision);
    bool beepOnError = true;

    // Events. OnCalcKey may replace the key before it is processed; OnBeep sounds the error
    // beep; OnCopy and OnPaste reach the clipboard (OnPaste answers nothing when it holds no
    // text).
    std::function<void(char32_t& key)> OnCalcKey;
    std::function<void()> OnDisplayChange;
    std::function<void()> OnBeep;
    std::function<void(const std::string& text)> OnCopy;
    std::function<std::optional<std::string>()> OnPaste;

    // One key, as typed or sent by a keypad button.
    void processKey(char32_t key);

    // The memory buttons MP, MS, MR and MC.
    void memoryPlus();
    void memoryStore();
    void memoryRecall();
    void memoryClear();
    double memory() const { return memory_; }
    void setMemory(double memory) { memory_ = memory; }
    // "M" while the memory is not 0.
    std::string memoryIndicator() const { return memory_ != 0 ? "M" : ""; }

    // Starts from a confirmed value: shown, status first, pending operator "=".
    void startWith(double value);
    // The OK button: refused (with a beep) in the error state; otherwise the display is
    // written once more from its value. Answers whether the dialog may close.
    bool confirm();

    const std::string& displayText() const { return display_; }
    // The display read as a number; 0 in the error state.
    double displayValue() const;
    Status status() const { return status_; }
    char32_t pendingOperator() const { return pending_; }
    const NumberLocale& locale() const { return locale_; }

private:
    void setDisplay(std::string text);
    void showValue(double value);
    void error();
    void beep();
    void startNumber();
    bool isSeparatorKey(char32_t key) const;
    void calculate(char32_t key);
    void paste();
    void clear();
    void appendDigit(char32_t digit);
    void backspace();

    NumberLocale locale_;
    int precision_ = 15;
    std::string display_ = "0";
    Status status_ = Status::First;
    char32_t pending_ = calckey::kNone;
    double operand_ = 0;
    double memory_ = 0;
};

} // namespace velm::tools
