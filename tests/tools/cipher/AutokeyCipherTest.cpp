/*
 * Tests the 16-bit autokey byte cipher. Each byte is XORed with the high byte of a register that
 * starts at the key and then becomes (register + cipher byte) * 80486 + 58125 mod 65536. The tests
 * use vectors worked by hand, round trips for every 16-bit key and for lengths 0 to 300, and
 * comparison with the byte-by-byte model in CipherTestSupport.h. They also check the streaming
 * Decryptor fed in random pieces in place, registerAt jumping to any offset, and cipherKeyFromText
 * reducing typed integers to their low 16 bits.
 */
#include "tools/cipher/AutokeyCipher.h"
#include "CipherTestSupport.h"
#include "tools/cipher/CipherKey.h"
#include "tools/cipher/DecryptKernel.h"
#include "tools/convert/IntegerText.h"

#include <gtest/gtest.h>

#include <vector>

namespace velm::tools::cipher {
namespace {

using test::Direction;
using test::randomBytes;
using test::referenceCipher;

// Lets expected cipher text, including bytes above 0x7F, be written as numbers.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Worked by hand. Key 30586 = $777A: 'A' ($41) XOR $77 = $36; R = (30586 + $36) * 80486 +
// 58125 = $732D (mod 65536); 'b' ($62) XOR $73 = $11. Key $1234: 'V' ($56) XOR $12 = $44;
// R = ($1234 + $44) * 80486 + 58125 = $6EDD; 'e' ($65) XOR $6E = $0B.
TEST(AutokeyCipherTest, KnownVectors) {
    EXPECT_EQ(EncryptText("Ab", 30586), bytes({0x36, 0x11}));
    EXPECT_EQ(EncryptText("Velmora", 0x1234), bytes({0x44, 0x0b, 0xcf, 0xfc, 0xe6, 0xad, 0xce}));
    EXPECT_EQ(DecryptText(bytes({0x36, 0x11}), 30586), "Ab");
    EXPECT_EQ(DecryptText(bytes({0x44, 0x0b, 0xcf, 0xfc, 0xe6, 0xad, 0xce}), 0x1234), "Velmora");
    // A key below 256 has a zero high byte: the first byte passes unchanged.
    EXPECT_EQ(EncryptText("Velmora", 200)[0], 'V');
}

TEST(AutokeyCipherTest, EveryKeyDecryptsWhatItEncrypted) {
    // The text holds a zero byte, 0xFF, a newline and 0x80, so a byte treated specially would show
    // up.
    const std::string text = bytes({'H', 'i', 0, 0xff, '\n', 0x80, 'z'});
    // A 32-bit counter is needed: a 16-bit one would wrap after 0xFFFF and never end the loop.
    for (std::uint32_t key = 0; key <= 0xFFFF; ++key) {
        const std::string cipher = EncryptText(text, static_cast<std::uint16_t>(key));
        ASSERT_EQ(cipher.size(), text.size());
        ASSERT_EQ(DecryptText(cipher, static_cast<std::uint16_t>(key)), text) << key;
    }
}

TEST(AutokeyCipherTest, EveryLengthMatchesTheModelAndRoundTrips) {
    for (std::size_t length = 0; length <= 300; ++length) {
        // The product wraps to 16 bits, giving a different key for each length.
        const auto key = static_cast<std::uint16_t>(length * 7919);
        const std::string plain = randomBytes(length, static_cast<std::uint32_t>(length));
        const std::string cipher = EncryptText(plain, key);
        ASSERT_EQ(cipher, referenceCipher(plain, key, Direction::Encrypt)) << length;
        ASSERT_EQ(DecryptText(cipher, key), plain) << length;
        // Decrypting arbitrary bytes, not only cipher text, must also match the model.
        ASSERT_EQ(DecryptText(plain, key), referenceCipher(plain, key, Direction::Decrypt))
            << length;
    }
}

TEST(AutokeyCipherTest, WrongKeyGivesOtherBytesOfTheSameLength) {
    const std::string plain = "A sentence or phrase to keep secret";
    const std::string garbled = DecryptText(EncryptText(plain, 30586), 30587);
    EXPECT_EQ(garbled.size(), plain.size());
    EXPECT_NE(garbled, plain);
}

// The vectorised decryption, fed in arbitrary pieces and in place, gives the bytes of the
// plain loop over the whole buffer.
TEST(AutokeyCipherTest, DecryptionInPiecesMatchesTheWholeBufferModel) {
    std::mt19937 random(6);
    for (int round = 0; round < 200; ++round) {
        // The first 150 rounds use buffers under 600 bytes; the last 50 use buffers up to 299999
        // bytes.
        const std::size_t size = random() % (round < 150 ? 600 : 300000);
        const auto key = static_cast<std::uint16_t>(random());
        const std::string cipher = randomBytes(size, random());
        std::string plain = cipher;
        Decryptor decryptor(key);
        for (std::size_t at = 0; at < size;) {
            // Pieces of 1 to 100 bytes, capped at what remains, make the Decryptor carry its
            // register across calls.
            const std::size_t piece = std::min<std::size_t>(size - at, random() % 100 + 1);
            auto* data = reinterpret_cast<std::uint8_t*>(plain.data()) + at;
            // The same pointer is passed as source and destination, so the transform runs in
            // place.
            decryptor.transform(data, data, piece);
            at += piece;
        }
        ASSERT_EQ(plain, referenceCipher(cipher, key, Direction::Decrypt)) << round;
    }
}

TEST(AutokeyCipherTest, RegisterAtAnyOffsetIsThatOfTheWholeLoop) {
    const std::string cipher = randomBytes(100, 9);
    const auto* data = reinterpret_cast<const std::uint8_t*>(cipher.data());
    for (std::uint16_t key : {0, 1, 30586, 65535}) {
        std::uint16_t reg = key;
        for (std::size_t offset = 0; offset <= cipher.size(); ++offset) {
            // Offset 0 must give the key itself, and each offset up to the buffer's end must match
            // stepping nextRegister byte by byte.
            ASSERT_EQ(registerAt(data, offset, key), reg) << key << " at " << offset;
            if (offset < cipher.size())
                reg = nextRegister(reg, data[offset]);
        }
    }
}

TEST(CipherKeyTest, KeyIsTheLow16BitsOfTheTypedInteger) {
    const struct {
        const char* text;
        std::uint16_t key;
    } cases[] = {
        {"30586", 30586},      {"-1", 65535},      {"65536", 0},     {"65537", 1},
        {"-30586", 34950},     {" +5", 5},         {"$FFFF", 65535}, {"$12345", 0x2345},
        {"2147483647", 65535}, {"-2147483648", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cipherKeyFromText(c.text), c.key) << c.text;
    // Text that is not an integer, including empty text, throws rather than giving a key.
    EXPECT_THROW(cipherKeyFromText("12a"), IntegerConversionError);
    EXPECT_THROW(cipherKeyFromText(""), IntegerConversionError);
}

} // namespace
} // namespace velm::tools::cipher
