#pragma once
// The one conversion from typed text to a 32-bit integer that every number box of the tools
// uses, so that all of them accept and refuse the same texts with the same message.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velm::tools {

// Raised with the text "'<text>' is not a valid integer value".
class IntegerConversionError : public std::runtime_error {
public:
    explicit IntegerConversionError(std::string_view text);
};

// Leading blanks, then either an optional sign and decimal digits, or "$" and hexadecimal
// digits; nothing may follow. Decimal values must lie in the signed 32-bit range; hexadecimal
// values may use all 32 bits and are read as two's complement ("$FFFFFFFF" is -1).
std::int32_t integerFromText(std::string_view text);

} // namespace velm::tools
