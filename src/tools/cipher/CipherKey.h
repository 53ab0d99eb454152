#pragma once
// The key as typed: a signed 32-bit integer of which the low 16 bits are the key, so a
// negative number works through its two's complement and keys 65536 apart are the same.

#include <cstdint>
#include <string_view>

namespace velm::tools::cipher {

// Raises IntegerConversionError for text that is not a 32-bit integer.
std::uint16_t cipherKeyFromText(std::string_view text);

} // namespace velm::tools::cipher
