/*
 * Checks the number text conversions used by the calculators. formatGeneral writes a long double
 * with a given count of significant digits, the caller's decimal separator and exponent letter.
 * parseNumber accepts only a whole well-formed number and gives nullopt for anything else.
 * parseLeadingNumber reads the usable start of a display. A seeded random test ties formatting and
 * parsing together: 17 significant digits with a comma separator read back to the same double.
 */
#include "tools/calculators/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velm::tools {
namespace {

// One row of the formatting table; name is streamed into a failed expectation so the broken row is
// identified.
struct FormatCase {
    const char* name;
    long double value;
    int precision;
    const char* separator;
    char letter;
    const char* expected;
};

// The rows pin the notation rule: with 15 digits, 999999999999999 (15 integer digits) stays fixed
// while 1e15 (16) turns scientific, and 9999999999999999 rounds to 16 digits first, so rounding
// happens before the notation is chosen. 0.00001 is the smallest magnitude kept fixed; 9.9e-6 is
// already scientific.
TEST(NumberTextTest, FormatsInTheGeneralNumberFormat) {
    const FormatCase cases[] = {
        {"zero", 0.0L, 15, ".", 'E', "0"},
        {"negative zero has no sign", -0.0L, 15, ".", 'E', "0"},
        {"integer", 42.0L, 15, ".", 'E', "42"},
        {"third rounds to the precision", 1.0 / 3, 15, ".", 'E', "0.333333333333333"},
        {"last digit rounds up", 2.0 / 3, 15, ".", 'E', "0.666666666666667"},
        {"decimal noise is cut", 0.1 + 0.2, 15, ".", 'E', "0.3"},
        {"fifteen integer digits stay fixed", 999999999999999.0L, 15, ".", 'E', "999999999999999"},
        {"sixteen integer digits go scientific", 1e15L, 15, ".", 'E', "1E15"},
        {"rounding decides the notation", 9999999999999999.0L, 15, ".", 'E', "1E16"},
        {"smallest fixed magnitude", 0.00001L, 15, ".", 'E', "0.00001"},
        {"below it scientific", 0.0000099L, 15, ".", 'E', "9.9E-6"},
        {"large with fraction digits", -1.5e20L, 15, ".", 'E', "-1.5E20"},
        {"tiny", 1e-300L, 15, ".", 'E', "1E-300"},
        {"the caller's separator", -1234.5L, 15, ",", 'E', "-1234,5"},
        {"multi-byte separator", 0.5L, 15, "\u066b", 'E', "0\u066b5"},
        {"small precision", 123456.0L, 2, ".", 'E', "1.2E5"},
        {"precision beyond a double's digits is clamped", 0.5L, 100, ".", 'E', "0.5"},
        {"lower-case exponent", 1e20L, 15, ".", 'e', "1e20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.precision, c.separator, c.letter), c.expected) << c.name;
}

// A nullopt expectation means the text must be rejected, not read as zero.
TEST(NumberTextTest, ReadsOnlyWellFormedNumbers) {
    struct Case {
        const char* text;
        const char* separator;
        std::optional<double> expected;
    };
    // An underflowing "1e-999" is accepted as 0, while an overflowing "1e999" is rejected.
    // Surrounding spaces, inf, nan, hex, a foreign separator and a lone sign or separator are
    // rejected; "5." and ".5" are accepted.
    const Case cases[] = {
        {"12", ".", 12},
        {"-1,5", ",", -1.5},
        {"+3", ".", 3},
        {".5", ".", 0.5},
        {"5.", ".", 5},
        {"1E3", ".", 1000},
        {"2e-2", ".", 0.02},
        {"1e-999", ".", 0},
        {"", ".", std::nullopt},
        {"-", ".", std::nullopt},
        {".", ".", std::nullopt},
        {"1.2", ",", std::nullopt},
        {"1,2,3", ",", std::nullopt},
        {"1E", ".", std::nullopt},
        {" 1", ".", std::nullopt},
        {"inf", ".", std::nullopt},
        {"nan", ".", std::nullopt},
        {"0x10", ".", std::nullopt},
        {"1e999", ".", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text, c.separator), c.expected) << c.text;
}

// Seed 7 keeps the 2000 samples the same on every run; a mantissa in [-10, 10) times 10 to a power
// from -300 to 300 spreads values from about 1e-300 to 1e301.
TEST(NumberTextTest, SeventeenDigitsReadBackExactly) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        // The comma separator checks that the round trip does not depend on '.'.
        EXPECT_EQ(parseNumber(formatGeneral(value, 17, ","), ","), value) << value;
    }
}

// A display can stop inside an exponent or right after the separator; the digits before that still
// count, and text with no number reads as 0.
TEST(NumberTextTest, LeadingNumberReadsWhatADisplayCutShortShows) {
    EXPECT_EQ(parseLeadingNumber("1E-", "."), 1);
    EXPECT_EQ(parseLeadingNumber("2.5E", "."), 2.5);
    EXPECT_EQ(parseLeadingNumber("12,", ","), 12);
    EXPECT_EQ(parseLeadingNumber("Error", "."), 0);
    // Too large is infinite, not the value of a shorter prefix.
    EXPECT_EQ(parseLeadingNumber(std::string(400, '9'), "."),
              std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace velm::tools
