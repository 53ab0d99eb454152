#pragma once
// The cipher written out plainly, byte by byte over a whole buffer: the model that the
// streamed and vectorised forms must match exactly.

#include <cstdint>
#include <random>
#include <string>

namespace velm::tools::cipher::test {

enum class Direction { Encrypt, Decrypt };

inline std::string referenceCipher(const std::string& input, std::uint16_t key,
                                   Direction direction) {
    std::string output(input.size(), '\0');
    std::uint32_t reg = key;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto in = static_cast<std::uint8_t>(input[i]);
        const auto out = static_cast<std::uint8_t>(in ^ (reg >> 8));
        output[i] = static_cast<char>(out);
        const std::uint32_t cipherByte = direction == Direction::Encrypt ? out : in;
        reg = ((reg + cipherByte) * 80486u + 58125u) % 65536u;
    }
    return output;
}

inline std::string randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

} // namespace velm::tools::cipher::test
