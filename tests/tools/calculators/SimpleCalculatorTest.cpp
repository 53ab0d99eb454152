#include "tools/calculators/SimpleCalculator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velm::tools {
namespace {

// Digits, the separator, "_" (sign), "<" (back), "C" (clear) and the operators.
void run(SimpleCalculator& calc, std::string_view keys) {
    for (char key : keys) {
        if (key >= '0' && key <= '9')
            calc.digit(key - '0');
        else if (key == '_')
            calc.negate();
        else if (key == '<')
            calc.back();
        else if (key == 'C')
            calc.clear();
        else if (std::string_view("+-*/%=").find(key) != std::string_view::npos)
            calc.calculate(key);
        else
            calc.point();
    }
}

std::string displayAfter(std::string_view keys, const char* separator = ".") {
    SimpleCalculator calc(separator);
    run(calc, keys);
    return calc.displayText();
}

TEST(SimpleCalculatorTest, KeySequences) {
    struct Case {
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {"", "0"},
        {"2+3=", "5"},
        {"2+3=_", "-5"},
        {"2+3=_+1=", "-4"},
        {"3-5=", "-2"},
        {"200+10%", "220"},
        {"200*10%", "20"},
        {"50%+5=", "55"},
        {"0.1+0.2=", "0.3"},
        {"1/4=", "0.25"},
        {"1/1000000=", "1e-6"},
        {"999999999999999+1=", "1e15"},
        {"123456789012345+1=", "123456789012346"},
        {"1/3=", "Error"}, // 17 characters
        {"7/0=", "Error"},
        {"7/0=5._<+", "Error"}, // only clear leaves the error state
        {"7/0=C5", "5"},
        {"2+3=<", "5"}, // backspace right after a result does nothing
        {"123<", "12"},
        {"5<", "0"},
        {"5_<", "0"}, // an emptied entry is a plain 0, not "-0"
        {".5", "0.5"},
        {"1..5", "1.5"},
        {"0007", "7"},
        {"1234567890123456", "123456789012345"}, // the sixteenth digit is ignored
        {"123456789012345.", "123456789012345"}, // no room for the separator
        {"12345678901234.5", "12345678901234."}, // the separator counts
        {"5_2", "-52"},
        {"2+3=_7", "7"}, // a new number drops the sign of the result
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayAfter(c.keys), c.display) << c.keys;
}

TEST(SimpleCalculatorTest, LocaleSeparator) {
    EXPECT_EQ(displayAfter("1.5*2=", ","), "3");
    EXPECT_EQ(displayAfter("1/4=", ","), "0,25");
}

TEST(SimpleCalculatorTest, OverflowIsAnErrorNotInf) {
    SimpleCalculator calc;
    std::string keys = "999999999999999";
    for (int i = 0; i < 340; ++i)
        keys += "*999999999999999";
    run(calc, keys + "=");
    EXPECT_EQ(calc.displayText(), "Error");
    EXPECT_EQ(calc.status(), SimpleCalculator::Status::Error);
}

TEST(SimpleCalculatorTest, ErrorTextFollowsTheLanguage) {
    SimpleCalculator calc;
    calc.setErrorText("\u041e\u0448\u0438\u0431\u043a\u0430");
    run(calc, "7/0=");
    EXPECT_EQ(calc.displayText(), "\u041e\u0448\u0438\u0431\u043a\u0430");
}

} // namespace
} // namespace velm::tools
