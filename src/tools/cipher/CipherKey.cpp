/*
 * Turns typed key text into a cipher key.
 */
#include "tools/cipher/CipherKey.h"

#include "tools/convert/IntegerText.h"

namespace velm::tools::cipher {

std::uint16_t cipherKeyFromText(std::string_view text) {
    // The cast through uint32 keeps the low 16 bits, so -1 gives 65535 and 65537 gives 1.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(integerFromText(text)));
}

} // namespace velm::tools::cipher
