#pragma once
// The AES extra field (0x9901) of an entry encrypted with WinZip AES.

#include <cstdint>

namespace velm::engines {

struct WinZipAesField {
    std::uint16_t version = 2; // 1 (AE-1, with a CRC) or 2 (AE-2, whose CRC is 0)
    std::uint8_t strength = 3; // 1 to 3: keys of 128 to 256 bits
    std::uint16_t method = 0;  // the compression method of the data inside
};

} // namespace velm::engines
