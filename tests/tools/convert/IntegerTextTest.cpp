/*
 * Checks integerFromText. It takes leading spaces, an optional sign and decimal digits, or a $
 * followed by hexadecimal digits, and refuses anything else with an error that quotes the text.
 */
#include "tools/convert/IntegerText.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velm::tools {
namespace {

TEST(IntegerTextTest, AcceptedTexts) {
    // Hex is read as a 32-bit pattern, so $80000000 is INT32_MIN and $FFFFFFFF is -1. Leading
    // zeros past eight digits are still accepted.
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"30586", 30586},
        {"0", 0},
        {"   42", 42},
        {"+7", 7},
        {"-500", -500},
        {"000123", 123},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"  $7fffffff", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$000000001", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(integerFromText(c.text), c.value) << c.text;
}

TEST(IntegerTextTest, RefusedTextsNameThemselvesInTheMessage) {
    // Trailing spaces, tabs, values past 32 bits, a sign before $, 0x, fractions, digit grouping
    // and non-ASCII digits all fail.
    const char* cases[] = {
        "",   " ",   "12a",        "a",   "1 ", "\t1", "2147483648", "-2147483649", "99999999999",
        "$",  "$1G", "$100000000", "--1", "+",  "-$1", "0x10",       "1.5",         "1,000",
        "１",
    };
    for (const char* text : cases) {
        test::expectError<IntegerConversionError>([&] { integerFromText(text); },
                                                  "'" + std::string(text) +
                                                      "' is not a valid integer value");
    }
}

} // namespace
} // namespace velm::tools
