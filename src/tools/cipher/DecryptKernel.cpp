#include "tools/cipher/DecryptKernel.h"

#include "tools/cipher/AutokeyCipher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velm::tools::cipher {

namespace {

constexpr std::uint16_t power(std::uint32_t base, int exponent) {
    std::uint32_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result = (result * base) & 0xFFFF;
    return static_cast<std::uint16_t>(result);
}

// Sixteen steps multiply the register's old value by m^16, which is 0 modulo 65536.
constexpr int kRegisterMemory = 16;
static_assert(power(kStepMultiplier, kRegisterMemory) == 0);

std::uint16_t decryptSerial(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                            std::uint16_t reg) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t cipherByte = in[i];
        out[i] = static_cast<std::uint8_t>(cipherByte ^ (reg >> 8));
        reg = nextRegister(reg, cipherByte);
    }
    return reg;
}

#if defined(__SSE2__)

// Registers of eight consecutive bytes at once. With d[j] = m * E[j] + c the step is
// R[j+1] = m * R[j] + d[j], so R[j] = m^j * R[0] + S[j-1], where S is the prefix sum of d
// weighted by powers of m, computed in three doubling steps.
struct Lanes {
    __m128i m1 = _mm_set1_epi16(static_cast<short>(power(kStepMultiplier, 1)));
    __m128i m2 = _mm_set1_epi16(static_cast<short>(power(kStepMultiplier, 2)));
    __m128i m4 = _mm_set1_epi16(static_cast<short>(power(kStepMultiplier, 4)));
    __m128i m8 = _mm_set1_epi16(static_cast<short>(power(kStepMultiplier, 8)));
    __m128i increment = _mm_set1_epi16(static_cast<short>(kStepIncrement));
    __m128i powers = _mm_setr_epi16(static_cast<short>(power(kStepMultiplier, 0)),
                                    static_cast<short>(power(kStepMultiplier, 1)),
                                    static_cast<short>(power(kStepMultiplier, 2)),
                                    static_cast<short>(power(kStepMultiplier, 3)),
                                    static_cast<short>(power(kStepMultiplier, 4)),
                                    static_cast<short>(power(kStepMultiplier, 5)),
                                    static_cast<short>(power(kStepMultiplier, 6)),
                                    static_cast<short>(power(kStepMultiplier, 7)));

    // Key bytes (register high bytes) for eight cipher bytes held as 16-bit lanes; reg holds
    // the register before the first of them in every lane and is advanced past the last.
    __m128i keyBytes(__m128i cipherWords, __m128i& reg) const {
        const __m128i d = _mm_add_epi16(_mm_mullo_epi16(cipherWords, m1), increment);
        __m128i sum = d;
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_slli_si128(sum, 2), m1));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_slli_si128(sum, 4), m2));
        sum = _mm_add_epi16(sum, _mm_mullo_epi16(_mm_slli_si128(sum, 8), m4));
        const __m128i registers =
            _mm_add_epi16(_mm_slli_si128(sum, 2), _mm_mullo_epi16(reg, powers));
        const __m128i last = _mm_shufflehi_epi16(sum, 0xFF);
        reg = _mm_add_epi16(_mm_mullo_epi16(reg, m8), _mm_unpackhi_epi64(last, last));
        return _mm_srli_epi16(registers, 8);
    }
};

std::uint16_t decryptVector(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                            std::uint16_t start) {
    static const Lanes lanes;
    const __m128i zero = _mm_setzero_si128();
    __m128i reg = _mm_set1_epi16(static_cast<short>(start));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i cipherBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i low = lanes.keyBytes(_mm_unpacklo_epi8(cipherBytes, zero), reg);
        const __m128i high = lanes.keyBytes(_mm_unpackhi_epi8(cipherBytes, zero), reg);
        const __m128i plain = _mm_xor_si128(cipherBytes, _mm_packus_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), plain);
    }
    const auto reached = static_cast<std::uint16_t>(_mm_cvtsi128_si32(reg));
    return decryptSerial(in + i, out + i, count - i, reached);
}

#endif

} // namespace

std::uint16_t decryptBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t count,
                           std::uint16_t reg) {
#if defined(__SSE2__)
    return decryptVector(in, out, count, reg);
#else
    return decryptSerial(in, out, count, reg);
#endif
}

std::uint16_t registerAt(const std::uint8_t* in, std::size_t offset, std::uint16_t key) {
    // Older bytes no longer count, and neither does the key once 16 bytes have passed.
    std::size_t from = 0;
    std::uint16_t reg = key;
    if (offset > kRegisterMemory) {
        from = offset - kRegisterMemory;
        reg = 0;
    }
    for (std::size_t i = from; i < offset; ++i)
        reg = nextRegister(reg, in[i]);
    return reg;
}

} // namespace velm::tools::cipher
