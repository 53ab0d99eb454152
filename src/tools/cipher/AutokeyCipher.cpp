#include "tools/cipher/AutokeyCipher.h"

#include "tools/cipher/DecryptKernel.h"

namespace velm::tools::cipher {

void Encryptor::transform(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    // Each step needs the cipher byte of the one before: a serial chain by nature. Keeping the
    // register in the top half of a 32-bit word shortens that chain: its high byte is one
    // shift away, and the wrap modulo 65536 comes free.
    constexpr std::uint32_t multiplier = kStepMultiplier;
    constexpr std::uint32_t shiftedMultiplier = kStepMultiplier << 16;
    constexpr std::uint32_t shiftedIncrement = kStepIncrement << 16;
    std::uint32_t reg = std::uint32_t{reg_} << 16;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t cipherByte = in[i] ^ (reg >> 24);
        out[i] = static_cast<std::uint8_t>(cipherByte);
        reg = reg * multiplier + cipherByte * shiftedMultiplier + shiftedIncrement;
    }
    reg_ = static_cast<std::uint16_t>(reg >> 16);
}

void Decryptor::transform(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    reg_ = decryptBlock(in, out, count, reg_);
}

namespace {
template <typename Cipher> std::string transformText(std::string_view text, std::uint16_t key) {
    std::string result(text.size(), '\0');
    Cipher(key).transform(reinterpret_cast<const std::uint8_t*>(text.data()),
                          reinterpret_cast<std::uint8_t*>(result.data()), text.size());
    return result;
}
} // namespace

std::string EncryptText(std::string_view text, std::uint16_t key) {
    return transformText<Encryptor>(text, key);
}

std::string DecryptText(std::string_view text, std::uint16_t key) {
    return transformText<Decryptor>(text, key);
}

} // namespace velm::tools::cipher
