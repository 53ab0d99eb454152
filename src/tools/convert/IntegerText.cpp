/*
 * Parses blank-led decimal or "$" hexadecimal text into a 32-bit integer, throwing
 * IntegerConversionError with the whole text for anything else.
 */
#include "tools/convert/IntegerText.h"

namespace velm::tools {

namespace {

std::string conversionMessage(std::string_view text) {
    std::string message = "'";
    message.append(text).append("' is not a valid integer value");
    return message;
}

// Gives -1 for a character that is no digit of the base.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value;
}

} // namespace

IntegerConversionError::IntegerConversionError(std::string_view text)
    : std::runtime_error(conversionMessage(text)) {
}

std::int32_t integerFromText(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        throw IntegerConversionError(text);

    bool negative = false;
    int base = 10;
    // "$" takes no sign, so "$-1" fails on the "-" as a non-digit.
    if (text[pos] == '$') {
        base = 16;
        ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    // Decimal magnitudes may reach 2^31 (for the negative end); hexadecimal ones 2^32 - 1.
    const std::uint64_t limit =
        base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    // A lone sign or "$" has no digits.
    if (pos == text.size())
        throw IntegerConversionError(text);
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        if (digit < 0)
            throw IntegerConversionError(text);
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        // Checked after every digit, so the magnitude stays at most limit*16+15 and never
        // overflows 64 bits.
        if (magnitude > limit)
            throw IntegerConversionError(text);
    }
    // Negation is done modulo 2^64 and cut to 32 bits: "-2147483648" gives 0x80000000, read as the
    // minimum.
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    return static_cast<std::int32_t>(bits);
}

} // namespace velm::tools
