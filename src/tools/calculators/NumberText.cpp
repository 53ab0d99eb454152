/*
 * Converts between numbers and the calculators' display texts without using the C locale.
 * splitNumber checks a text against the grammar and splits it into a sign, integer digits,
 * fraction digits and a capped exponent. readReal rebuilds those parts in a fixed "d.dEn" spelling
 * for std::from_chars and turns a range error into a signed infinity or zero. parseReal then
 * refuses infinities, while parseLeadingNumber keeps them. formatGeneral goes the other way: it
 * rounds through std::to_chars in scientific form and lays the digits out again in fixed or
 * scientific notation with the caller's separator.
 */
#include "tools/calculators/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace velm::tools {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a number text, checked but not yet converted.
struct NumberParts {
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    long exponent = 0; // capped far beyond any floating-point range
};

// Example with separator ",": "-1,5e3" splits into negative, "1", "5" and exponent 3. ",5" and
// "5," are both accepted, but "," alone, "e5" and "1e" are not.
std::optional<NumberParts> splitNumber(std::string_view text, std::string_view separator) {
    NumberParts parts;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        parts.negative = text[i++] == '-';
    while (i < text.size() && isDigit(text[i]))
        parts.integerDigits += text[i++];
    // An empty separator would match at every position, so in that case no fraction part is read.
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        while (i < text.size() && isDigit(text[i]))
            parts.fractionDigits += text[i++];
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == text.size() || !isDigit(text[i]))
            return std::nullopt;
        // Once capped, exponent * 10 can never overflow a long, however many exponent digits
        // follow. The cap is still far beyond any floating range, so a capped value overflows or
        // underflows as the full one would.
        constexpr long kExponentCap = 1'000'000;
        while (i < text.size() && isDigit(text[i]))
            parts.exponent = std::min(kExponentCap, parts.exponent * 10 + (text[i++] - '0'));
        if (negativeExponent)
            parts.exponent = -parts.exponent;
    }
    if (i != text.size())
        return std::nullopt;
    return parts;
}

// Decimal exponent of the leading non-zero digit; only asked for numbers that are not zero.
long leadingExponent(const NumberParts& parts) {
    const auto firstInteger = parts.integerDigits.find_first_not_of('0');
    if (firstInteger != std::string::npos)
        return static_cast<long>(parts.integerDigits.size() - firstInteger) - 1 + parts.exponent;
    const auto firstFraction = parts.fractionDigits.find_first_not_of('0');
    return -static_cast<long>(firstFraction) - 1 + parts.exponent;
}

// A well-formed number too large for Real reads as infinity with its sign.
template <typename Real>
std::optional<Real> readReal(std::string_view text, std::string_view separator) {
    const auto parts = splitNumber(text, separator);
    if (!parts)
        return std::nullopt;
    // Rebuilt in the one spelling every conversion accepts.
    const std::string plain = (parts->integerDigits.empty() ? "0" : parts->integerDigits) + "." +
                              (parts->fractionDigits.empty() ? "0" : parts->fractionDigits) + "e" +
                              std::to_string(parts->exponent);
    Real value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::general);
    // from_chars reports a range error both for values too large and too small, so the position of
    // the leading digit decides. "1e400" (leading exponent 400) becomes infinity, while "1e-400"
    // (-400) becomes 0. The sign is applied afterwards in both cases.
    if (error == std::errc::result_out_of_range)
        value = leadingExponent(*parts) > 0 ? std::numeric_limits<Real>::infinity() : 0;
    else if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return parts->negative ? -value : value;
}

// The strict variant: a text that overflows to infinity, such as "1e999", counts as no number at
// all.
template <typename Real>
std::optional<Real> parseReal(std::string_view text, std::string_view separator) {
    const auto value = readReal<Real>(text, separator);
    if (value && std::isinf(*value))
        return std::nullopt;
    return value;
}

} // namespace

std::string formatGeneral(long double value, int precision, std::string_view decimalSeparator,
                          char exponentLetter) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    // Special values are handled first. value == 0 also holds for -0, so negative zero prints as
    // "0".
    const int digits = std::clamp(precision, 1, kMaxSignificantDigits);

    // Round to the significant digits first: the rounded value decides the notation.
    char buffer[64];
    // Scientific form with digits - 1 fraction digits does the rounding to significant digits. For
    // example, 123456 at 3 digits gives "1.23e+05".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, digits - 1);
    const std::string_view scientific(buffer, result.ptr);
    const auto e = scientific.find('e');
    std::string mantissa;
    // Keeps only the digits, so the point and a leading "-" drop out. The sign is added back from
    // value further down.
    for (char c : scientific.substr(0, e))
        if (isDigit(c))
            mantissa += c;
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 1);
    // The exponent text starts with "+" or "-". from_chars for int does not accept "+", so that
    // sign is skipped.
    std::from_chars(exponentText.data() + (exponentText[0] == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    // Trailing zeros go: "1.50e+00" leaves "15". The leading digit of a non-zero value is never 0,
    // so at least one digit remains.
    mantissa.erase(mantissa.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    // Fixed notation from 1e-5 up to below 10^digits. At 15 digits, 1.5e14 prints as
    // "150000000000000" but 1.5e15 as "1.5E15". 0.00001 stays fixed, while 1e-6 prints as "1E-6".
    if (exponent >= -5 && exponent < digits) {
        if (exponent >= 0) {
            const std::size_t integerLength = static_cast<std::size_t>(exponent) + 1;
            // Mantissa "15": at exponent 3 it is padded to "1500", and at exponent 0 it is split
            // into "1", separator, "5".
            if (mantissa.size() <= integerLength) {
                text += mantissa + std::string(integerLength - mantissa.size(), '0');
            } else {
                text += mantissa.substr(0, integerLength);
                text += decimalSeparator;
                text += mantissa.substr(integerLength);
            }
        } else {
            // Exponent -3 with mantissa "25" gives "0", the separator, two zeros and "25", that is
            // "0.0025".
            text += "0";
            text += decimalSeparator;
            text += std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
        }
        return text;
    }
    text += mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        text += decimalSeparator;
        text += mantissa.substr(1);
    }
    text += exponentLetter;
    text += std::to_string(exponent);
    return text;
}

std::optional<double> parseNumber(std::string_view text, std::string_view decimalSeparator) {
    return parseReal<double>(text, decimalSeparator);
}

std::optional<long double> parseLongNumber(std::string_view text,
                                           std::string_view decimalSeparator) {
    return parseReal<long double>(text, decimalSeparator);
}

// Tries prefixes from the longest down. "1E-" fails, "1E" fails, and "1" reads as 1. An
// overflowing "1E999" already succeeds at full length as infinity.
double parseLeadingNumber(std::string_view text, std::string_view decimalSeparator) {
    for (std::size_t length = text.size(); length > 0; --length)
        if (const auto value = readReal<double>(text.substr(0, length), decimalSeparator))
            return *value;
    return 0;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "1", a two-byte separator and
// "5" make 4 bytes but 3 characters.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Only spaces and tabs are trimmed. An empty or all-blank text gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace velm::tools
