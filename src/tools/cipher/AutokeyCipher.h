#pragma once
// The cipher: a 16-bit autokey stream cipher. Each byte is XORed with the high byte of a key
// register, and the register then advances by a fixed affine step fed with the cipher byte,
// in both directions, so the same key decrypts what it encrypted. No header, padding or check
// value: the output has exactly as many bytes as the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velm::tools::cipher {

inline constexpr std::uint32_t kStepMultiplier = 80486;
inline constexpr std::uint32_t kStepIncrement = 58125;

// The register after one byte; arithmetic wraps modulo 65536.
constexpr std::uint16_t nextRegister(std::uint16_t reg, std::uint8_t cipherByte) {
    return static_cast<std::uint16_t>((reg + cipherByte) * kStepMultiplier + kStepIncrement);
}

// Encrypts one byte sequence handed over in consecutive pieces; output may alias input.
class Encryptor {
public:
    explicit Encryptor(std::uint16_t key) : reg_(key) {}
    void transform(const std::uint8_t* in, std::uint8_t* out, std::size_t count);

private:
    std::uint16_t reg_;
};

// Decrypts one byte sequence handed over in consecutive pieces; output may alias input.
class Decryptor {
public:
    explicit Decryptor(std::uint16_t key) : reg_(key) {}
    void transform(const std::uint8_t* in, std::uint8_t* out, std::size_t count);

private:
    std::uint16_t reg_;
};

std::string EncryptText(std::string_view text, std::uint16_t key);
std::string DecryptText(std::string_view text, std::uint16_t key);

} // namespace velm::tools::cipher
