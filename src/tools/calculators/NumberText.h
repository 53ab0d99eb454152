#pragma once
// Numbers as the calculators show and read them: the general number format (fixed notation
// while it fits the significant digits, scientific otherwise) with a decimal separator of the
// caller's choice, and a strict reader for the same texts. Independent of the C locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velm::tools {

// The most significant digits the formatter produces; beyond that a double (and even an
// 80-bit value) only shows rounding noise.
inline constexpr int kMaxSignificantDigits = 18;

// Formats value with `precision` significant digits (clamped to 1..kMaxSignificantDigits),
// trailing zeros removed. Fixed notation while the integer part has no more digits than the
// precision and the rounded magnitude is at least 0.00001, otherwise mantissa, the exponent
// letter and the exponent ("1.5E20", "2E-7"). Zero, also negative zero, is "0".
std::string formatGeneral(long double value, int precision, std::string_view decimalSeparator,
                          char exponentLetter = 'E');

// Reads an optional sign, digits with at most one decimal separator (at least one digit in
// all) and an optional exponent ("e" or "E", optional sign, digits). Nothing else is allowed:
// no blanks, no "inf" or "nan". A value too large for the type is not a number; one too small
// reads as 0.
std::optional<double> parseNumber(std::string_view text, std::string_view decimalSeparator);
std::optional<long double> parseLongNumber(std::string_view text,
                                           std::string_view decimalSeparator);

// Reads the longest leading part of text that is a number (a display cut short by a
// backspace, such as "1E-", still reads as 1); 0 when no part is. A number too large for a
// double reads as infinity, never as a shorter part of itself.
double parseLeadingNumber(std::string_view text, std::string_view decimalSeparator);

// Length in characters of UTF-8 text, so that a multi-byte decimal separator counts once.
std::size_t characterCount(std::string_view utf8);

// text without blanks (spaces and tabs) at either end.
std::string_view trimBlanks(std::string_view text);

} // namespace velm::tools
