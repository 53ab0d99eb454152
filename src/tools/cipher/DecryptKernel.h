#pragma once
// Fast decryption. Decryption feeds the register with bytes it already knows, so every
// register value is an affine function of the preceding cipher bytes: a block is a weighted
// prefix sum that vector instructions compute several bytes at a time, and because the step's
// multiplier is even, the register forgets everything older than 16 bytes, so separate parts
// of a buffer can be decrypted on separate threads. The output is exactly that of the
// byte-by-byte loop.

#include <cstddef>
#include <cstdint>

namespace velm::tools::cipher {

// Decrypts count bytes starting with register reg; returns the register after them. out may
// alias in.
std::uint16_t decryptBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                           std::uint16_t reg);

// The register before in[offset] of a sequence that started with register key.
std::uint16_t registerAt(const std::uint8_t* in, std::size_t offset, std::uint16_t key);

} // namespace velm::tools::cipher
