// The key text conversion against a plain model: any text either converts to the value the
// model reads or raises the conversion error naming the text, and never anything else.

#include "tools/cipher/CipherKey.h"
#include "tools/convert/IntegerText.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::int64_t> model(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string digits(text.substr(i));
    int base = 10;
    std::int64_t sign = 1;
    if (!digits.empty() && digits[0] == '$') {
        base = 16;
        digits.erase(0, 1);
    } else if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        sign = digits[0] == '-' ? -1 : 1;
        digits.erase(0, 1);
    }
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        if (value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    value *= sign;
    if (base == 16)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto expected = model(text);
    try {
        const std::int32_t value = velm::tools::integerFromText(text);
        const std::uint16_t key = velm::tools::cipher::cipherKeyFromText(text);
        if (!expected || *expected != value || key != static_cast<std::uint16_t>(value))
            std::abort();
    } catch (const velm::tools::IntegerConversionError& error) {
        // what() is a C string: a zero byte in the text ends the message there.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        if (expected || std::string(error.what()) != message.substr(0, message.find('\0')))
            std::abort();
    }
    return 0;
}
