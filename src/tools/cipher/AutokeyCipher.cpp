#include "tools/cipher/AutokeyCipher.h"

#include "tools/cipher/DecryptKernel.h"

namespace velm::tools::cipher {

void Encryptor::transform(const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    // Each step needs the cipher byte of the one before: a serial chain by nature.
    std::uint16_t reg = reg_;
    for (std::size_t i = 0; i < count; ++i) {
        const auto cipherByte = static_cast<std::uint8_t>(in[i] ^ (reg >> 8));
        out[i] = cipherByte;
        reg = nextRegister(reg, cipherByte);
    }
    reg_ = reg;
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
