// The self-extractor stub's pieces, compiled by the project's compiler (and its sanitizers):
// inflate judged by zlib's deflate, the hashes and the cipher by OpenSSL, and the rules for
// entry names and for finding the archive in a program.

#include "EngineTestSupport.h"

#include "engines/sfx/aes.h"
#include "engines/sfx/archive.h"
#include "engines/sfx/entry_path.h"
#include "engines/sfx/inflate.h"
#include "engines/sfx/sha1.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velm::engines::test {
namespace {

// A view of the string's own bytes, no copy; valid only while the string lives and is unchanged.
const std::uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Raw deflate as zlib writes it.
std::string deflated(const std::string& input, int level, int strategy) {
    z_stream stream{};
    // Negative window bits make zlib write raw deflate, with no zlib header or checksum, as ZIP
    // entries hold it.
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
    // deflateBound sizes the buffer so the single Z_FINISH call can finish; it is then cut to
    // total_out.
    std::string output(deflateBound(&stream, static_cast<uLong>(input.size())), '\0');
    stream.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = static_cast<uInt>(output.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return output;
}

// What sfx_inflate gives for `input`, handed over `piece` bytes at a time, or its failure.
struct Inflated {
    sfx_inflate_result result;
    std::string output;
};

// The reader hands over at most `piece` bytes per call, 1 MiB by default, and returns 0 once every
// byte has been given.
Inflated inflated(const std::string& input, std::size_t piece = 1 << 20) {
    struct Source {
        const std::string& bytes;
        std::size_t at, piece;
    } source{input, 0, piece};
    const auto read = [](void* context, std::uint8_t* buffer, std::size_t max) -> std::size_t {
        auto& s = *static_cast<Source*>(context);
        const std::size_t count = std::min({max, s.piece, s.bytes.size() - s.at});
        std::memcpy(buffer, s.bytes.data() + s.at, count);
        s.at += count;
        return count;
    };
    // The sink appends and returns 0, which lets inflation go on; StopsWhenTheSinkSaysSo shows a
    // nonzero return stopping it.
    const auto write = [](void* context, const std::uint8_t* data, std::size_t size) {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
        return 0;
    };
    Inflated result;
    result.result = sfx_inflate(read, &source, write, &result.output);
    return result;
}

// Lines cycle through 97 numbers, then the text is cut to exactly `size` bytes.
std::string repetitive(std::size_t size) {
    std::string text;
    for (int line = 0; text.size() < size; ++line)
        text += "line " + std::to_string(line % 97) + " of a rather repetitive text\n";
    return text.substr(0, size);
}

// Every input goes through every strategy at every level, 6 × 4 × 10 = 240 streams, and each must
// come back exactly.
TEST(SfxInflate, GivesBackWhatZlibDeflated) {
    const struct {
        const char* what;
        std::string input;
    } inputs[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"noise", noise(200000)},
        {"repetitive text", repetitive(300000)},
        {"one long run", std::string(100000, 'a')},
        {"noise then its repetition", noise(40000, 7) + noise(40000, 7)}, // distances near 32 K
    };
    const struct {
        const char* what;
        int strategy;
    } strategies[] = {{"default", Z_DEFAULT_STRATEGY},
                      {"fixed codes", Z_FIXED},
                      {"Huffman only", Z_HUFFMAN_ONLY},
                      {"runs", Z_RLE}};
    for (const auto& input : inputs) {
        for (const auto& strategy : strategies) {
            for (int level = 0; level <= 9; ++level) {
                SCOPED_TRACE(std::string(input.what) + ", " + strategy.what + ", level " +
                             std::to_string(level)); // level 0: stored blocks
                // ASSERT stops at the first failure, and the trace names the input, strategy and
                // level.
                const Inflated result = inflated(deflated(input.input, level, strategy.strategy));
                ASSERT_EQ(result.result, SFX_INFLATE_OK);
                ASSERT_EQ(result.output, input.input);
            }
        }
    }
}

// With pieces of one byte, every read boundary falls inside a field, a code or a stored block, so
// the inflater must keep its place between calls.
TEST(SfxInflate, ReadsInputHandedOverByteByByte) {
    const std::string input = repetitive(50000) + noise(20000);
    for (int level : {0, 1, 9}) {
        const Inflated result = inflated(deflated(input, level, Z_DEFAULT_STRATEGY), 1);
        ASSERT_EQ(result.result, SFX_INFLATE_OK) << level;
        EXPECT_EQ(result.output, input) << level;
    }
}

// Deflate's bit order: fields least significant bit first, Huffman codes most significant
// bit first.
struct BitWriter {
    std::vector<int> bits;
    void put(unsigned value, int length) {
        for (int i = 0; i < length; ++i)
            bits.push_back(value >> i & 1);
    }
    void code(unsigned value, int length) {
        for (int i = length - 1; i >= 0; --i)
            bits.push_back(value >> i & 1);
    }
    // Bit i goes into byte i / 8 at position i % 8, and the last byte is padded with zeros; e.g.
    // put(1, 1) then put(1, 2) gives bits 1, 1, 0 and the byte 0x03.
    std::string bytes() const {
        std::string stream((bits.size() + 7) / 8, '\0');
        for (std::size_t i = 0; i < bits.size(); ++i)
            stream[i / 8] = static_cast<char>(stream[i / 8] | bits[i] << (i % 8));
        return stream;
    }
};

// The valid hand-built block is checked first, so the bad-distance case differs from a working
// stream only in its distance code.
TEST(SfxInflate, RefusesCorruptStreams) {
    const std::string good = deflated(repetitive(20000), 9, Z_DEFAULT_STRATEGY);
    // A block of fixed codes: the literal 'a', then a copy of length 3 from `distanceCode`
    // (0: one byte back, 1: two bytes back), then the end.
    const auto fixedBlock = [](unsigned distanceCode) {
        BitWriter out;
        out.put(1, 1); // the last block
        out.put(1, 2); // fixed codes
        // Fixed codes give literals 0 to 143 the 8-bit codes 0x30 upward, so 'a' is 0x30 + 'a'.
        out.code(0x30 + 'a', 8);
        out.code(1, 7); // length 3 (symbol 257)
        out.code(distanceCode, 5);
        out.code(0, 7); // end of block (symbol 256)
        return out.bytes();
    };
    // A block of dynamic codes whose 19 code-length codes all have length 1.
    BitWriter overSubscribed;
    overSubscribed.put(1, 1);
    // Block type 2, dynamic codes.
    overSubscribed.put(2, 2);
    overSubscribed.put(0, 5);  // 257 literal/length codes
    overSubscribed.put(0, 5);  // 1 distance code
    overSubscribed.put(15, 4); // 19 code-length codes
    // 19 codes of length 1 cannot exist, since only two 1-bit codes do; that is why the code is
    // over-subscribed.
    for (int i = 0; i < 19; ++i)
        overSubscribed.put(1, 3);
    // Zero bits after the lengths keep the stream from running out, so the result is INVALID
    // rather than TRUNCATED.
    overSubscribed.put(0, 32);
    // Distance 1 with length 3 repeats the single 'a' three times, giving four.
    ASSERT_EQ(inflated(fixedBlock(0)).output, "aaaa");
    // Code 1 means two bytes back, but only one byte has been written when the copy comes.
    const std::string badDistance = fixedBlock(1);
    // In "block type 3", 0x07 gives the last-block bit, then type bits 1, 1, the reserved type 3.
    // In the stored case, LEN is 5 and NLEN must be its ones' complement, 0xFFFA, not 0.
    const struct {
        const char* what;
        std::string stream;
        sfx_inflate_result expected;
    } cases[] = {
        {"nothing at all", "", SFX_INFLATE_TRUNCATED},
        {"cut in half", good.substr(0, good.size() / 2), SFX_INFLATE_TRUNCATED},
        {"block type 3", std::string("\x07\x00", 2), SFX_INFLATE_INVALID},
        {"stored length without its complement", std::string("\x01\x05\x00\x00\x00", 5),
         SFX_INFLATE_INVALID},
        {"distance before the start", badDistance, SFX_INFLATE_INVALID},
        {"over-subscribed code", overSubscribed.bytes(), SFX_INFLATE_INVALID},
        // 30 literal/length codes more than there are (HLIT = 31).
        {"too many length codes", std::string("\xFD\x1F\x00\x00", 4), SFX_INFLATE_INVALID},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inflated(c.stream).result, c.expected) << c.what;
}

// The sink refuses its first batch; sfx_inflate must return STOPPED and call it no more, so calls
// stays 1.
TEST(SfxInflate, StopsWhenTheSinkSaysSo) {
    const std::string stream = deflated(noise(100000), 6, Z_DEFAULT_STRATEGY);
    std::size_t at = 0;
    const auto read = [](void* context, std::uint8_t* buffer, std::size_t max) -> std::size_t {
        auto* state = static_cast<std::pair<const std::string*, std::size_t*>*>(context);
        const std::size_t count = std::min(max, state->first->size() - *state->second);
        std::memcpy(buffer, state->first->data() + *state->second, count);
        *state->second += count;
        return count;
    };
    std::pair<const std::string*, std::size_t*> source{&stream, &at};
    int calls = 0;
    const auto refuse = [](void* context, const std::uint8_t*, std::size_t) {
        ++*static_cast<int*>(context);
        return 1;
    };
    EXPECT_EQ(sfx_inflate(read, &source, refuse, &calls), SFX_INFLATE_STOPPED);
    EXPECT_EQ(calls, 1);
}

// Two lowercase hex digits per byte, so failed digest comparisons print readably.
std::string hex(const std::uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
        text += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
    return text;
}

TEST(SfxHashes, Sha1MatchesOpenSsl) {
    // Around the padding's edges (55, 56, 64 bytes), fed whole and in uneven pieces.
    for (std::size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u, 100000u}) {
        const std::string input = noise(size, static_cast<std::uint32_t>(size));
        std::uint8_t expected[SHA_DIGEST_LENGTH];
        SHA1(bytesOf(input), input.size(), expected);
        sfx_sha1 sha;
        sfx_sha1_init(&sha);
        for (std::size_t at = 0; at < size; at += 37)
            sfx_sha1_update(&sha, bytesOf(input) + at, std::min<std::size_t>(37, size - at));
        std::uint8_t digest[SFX_SHA1_SIZE];
        sfx_sha1_final(&sha, digest);
        EXPECT_EQ(hex(digest, sizeof digest), hex(expected, sizeof expected)) << size;
    }
}

TEST(SfxHashes, HmacMatchesOpenSslForKeysShortAndLong) {
    const std::string message = noise(300, 5);
    // Keys of 0, 20 and 64 bytes are used as given; 65 and 200 bytes exceed SHA-1's 64-byte block
    // and are hashed first.
    for (std::size_t keySize : {0u, 20u, 64u, 65u, 200u}) {
        const std::string key = noise(keySize, 9);
        std::uint8_t expected[EVP_MAX_MD_SIZE];
        unsigned expectedSize = 0;
        HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), bytesOf(message), message.size(),
             expected, &expectedSize);
        sfx_hmac_sha1 mac;
        sfx_hmac_sha1_init(&mac, bytesOf(key), key.size());
        // The message is split at 100 bytes, so the HMAC must carry its state across updates.
        sfx_hmac_sha1_update(&mac, bytesOf(message), 100);
        sfx_hmac_sha1_update(&mac, bytesOf(message) + 100, message.size() - 100);
        std::uint8_t digest[SFX_SHA1_SIZE];
        sfx_hmac_sha1_final(&mac, digest);
        EXPECT_EQ(hex(digest, sizeof digest), hex(expected, expectedSize)) << keySize;
    }
}

TEST(SfxHashes, Pbkdf2MatchesOpenSsl) {
    // WinZip AES derives 2 keys and a verifier: 34, 50 and 66 bytes, past one SHA-1 block.
    const struct {
        std::string password, salt;
        unsigned iterations;
        std::size_t size;
    } cases[] = {{"password", "saltsalt", 1, 20},
                 {"secret", "0123456789ab", 1000, 50},
                 {"", "0123456789abcdef", 1000, 66},
                 {std::string(100, 'p'), "salt", 2, 34}};
    // Sizes past 20 bytes, the SHA-1 output, need further PBKDF2 blocks; the empty password is
    // included.
    for (const auto& c : cases) {
        std::vector<std::uint8_t> expected(c.size), derived(c.size);
        PKCS5_PBKDF2_HMAC_SHA1(c.password.data(), static_cast<int>(c.password.size()),
                               bytesOf(c.salt), static_cast<int>(c.salt.size()),
                               static_cast<int>(c.iterations), static_cast<int>(c.size),
                               expected.data());
        sfx_pbkdf2_hmac_sha1(bytesOf(c.password), c.password.size(), bytesOf(c.salt), c.salt.size(),
                             c.iterations, derived.data(), derived.size());
        EXPECT_EQ(derived, expected) << c.password << " " << c.iterations;
    }
}

TEST(SfxAes, EncryptsAsOpenSslDoesForEveryKeySize) {
    const struct {
        std::size_t keySize;
        const EVP_CIPHER* (*cipher)();
    } sizes[] = {{16, EVP_aes_128_ecb}, {24, EVP_aes_192_ecb}, {32, EVP_aes_256_ecb}};
    // ECB without padding is the bare block cipher, so the 64 blocks give one reference to
    // compare, block by block, with sfx_aes_encrypt.
    for (const auto& size : sizes) {
        const std::string key = noise(size.keySize, static_cast<std::uint32_t>(size.keySize));
        const std::string blocks = noise(16 * 64, 3);
        std::string expected(blocks.size(), '\0');
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int produced = 0;
        EVP_EncryptInit_ex(context, size.cipher(), nullptr, bytesOf(key), nullptr);
        EVP_CIPHER_CTX_set_padding(context, 0);
        EVP_EncryptUpdate(context, reinterpret_cast<std::uint8_t*>(expected.data()), &produced,
                          bytesOf(blocks), static_cast<int>(blocks.size()));
        EVP_CIPHER_CTX_free(context);

        sfx_aes aes;
        ASSERT_EQ(sfx_aes_init(&aes, bytesOf(key), key.size()), 0);
        std::string encrypted(blocks.size(), '\0');
        for (std::size_t at = 0; at < blocks.size(); at += 16)
            sfx_aes_encrypt(&aes, bytesOf(blocks) + at,
                            reinterpret_cast<std::uint8_t*>(encrypted.data()) + at);
        EXPECT_EQ(encrypted, expected) << size.keySize;
    }
    sfx_aes aes;
    // A 20-byte key is none of AES's three key sizes and must be refused with a nonzero result.
    EXPECT_NE(sfx_aes_init(&aes, bytesOf(std::string(20, 'k')), 20), 0);
}

// Accepted names come back with backslashes turned into slashes and "." and empty parts dropped; a
// trailing separator marks a folder. Names starting at a root, a share or a drive, or holding
// "..", and names left empty are refused.
TEST(SfxEntryPath, KeepsNamesInsideTheFolderAndRefusesTheRest) {
    const struct {
        std::string name;
        std::optional<std::string> path; // nullopt: refused
        bool folder = false;
    } cases[] = {
        {"a.txt", "a.txt"},
        {"sub/deeper/a.txt", "sub/deeper/a.txt"},
        {"sub\\windows\\a.txt", "sub/windows/a.txt"},
        {"./sub//./a.txt", "sub/a.txt"},
        {"sub/", "sub", true},
        {"sub\\", "sub", true},
        {"...", "..."},
        {"a..b/..c", "a..b/..c"},
        {"/etc/passwd", std::nullopt},
        {"\\windows\\a", std::nullopt},
        {"//server/share/a", std::nullopt},
        {"\\\\server\\share\\a", std::nullopt},
        {"C:a.txt", std::nullopt},
        {"c:\\a.txt", std::nullopt},
        {"../a.txt", std::nullopt},
        {"sub/../../a.txt", std::nullopt},
        {"sub\\..\\a.txt", std::nullopt},
        {"sub/..", std::nullopt},
        {"", std::nullopt},
        {"./", std::nullopt},
    };
    for (const auto& c : cases) {
        // The result never grows longer than the name, so its size plus the terminator is room
        // enough.
        std::string path(c.name.size() + 1, '\0');
        // -1 is neither 0 nor 1, so the check proves sfx_entry_path set the flag.
        int folder = -1;
        const char* refusal = sfx_entry_path(c.name.c_str(), path.data(), &folder);
        if (!c.path) {
            // For refused names only the presence of a refusal message is checked, not its words.
            EXPECT_NE(refusal, nullptr) << c.name;
            continue;
        }
        ASSERT_EQ(refusal, nullptr) << c.name << ": " << refusal;
        EXPECT_EQ(path.c_str(), *c.path) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
    }
}

// Where the reader finds an archive put after other bytes, as the archiver puts it after the
// stub: its offsets stay relative to its own start.
TEST(SfxArchiveReader, FindsTheArchiveAfterAPrefixAndBeforeAComment) {
    std::string archive = craftedZip({{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    const std::string comment = "a comment, with PK in it";
    // The end record's last two bytes, the comment length, are 0 in the crafted archive; they are
    // replaced by the real length and the comment, which holds "PK" to test the search against a
    // false signature.
    archive.replace(archive.size() - 2, 2, little16(comment.size()) + comment);
    const std::string program = std::string(1000, 's') + archive;

    sfx_archive found{};
    ASSERT_EQ(sfx_archive_locate(bytesOf(program), program.size(), &found), nullptr);
    // start is the 1000-byte prefix; data_offset counts from it, not from the program's first
    // byte.
    EXPECT_EQ(found.start, 1000u);
    sfx_entry* entries = nullptr;
    ASSERT_EQ(sfx_archive_entries(&found, &entries), nullptr);
    ASSERT_EQ(found.entry_count, 2u);
    EXPECT_STREQ(entries[1].name, "sub/b.txt");
    EXPECT_TRUE(entries[1].header_valid);
    EXPECT_EQ(program.substr(found.start + entries[1].data_offset, 4), "beta");
    sfx_entries_free(entries, found.entry_count);
}

// A ZIP64 end record (before its locator and the classic end record, whose fields then say
// "see ZIP64") holds the directory's true place; its offset is relative to the archive too.
TEST(SfxArchiveReader, ReadsTheZip64EndRecords) {
    const std::string archive = craftedZip({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const std::size_t end = archive.rfind("PK\x05\x06");
    const auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, archive.data() + at, 4);
        return value;
    };
    const std::uint32_t directorySize = u32(end + 12), directoryOffset = u32(end + 16);
    // After the record size 44 come the two versions, disk numbers 0, entry counts 2, then the
    // directory's size and its offset within the archive.
    const std::string end64 = "PK\x06\x06" + little64(44) + little16(45) + little16(45) +
                              little32(0) + little32(0) + little64(2) + little64(2) +
                              little64(directorySize) + little64(directoryOffset);
    // The ZIP64 end record follows the directory directly, so its offset within the archive is the
    // directory's offset plus its size; the last field counts 1 disk.
    const std::string locator =
        "PK\x06\x07" + little32(0) + little64(directoryOffset + directorySize) + little32(1);
    const std::string classic = std::string("PK\x05\x06") + little16(0) + little16(0) +
                                little16(0xFFFF) + little16(0xFFFF) + little32(0xFFFFFFFF) +
                                little32(0xFFFFFFFF) + little16(0);
    const std::string program =
        std::string(300, 's') + archive.substr(0, end) + end64 + locator + classic;

    sfx_archive found{};
    ASSERT_EQ(sfx_archive_locate(bytesOf(program), program.size(), &found), nullptr);
    EXPECT_EQ(found.start, 300u);
    EXPECT_EQ(found.entry_count, 2u);
    sfx_entry* entries = nullptr;
    ASSERT_EQ(sfx_archive_entries(&found, &entries), nullptr);
    EXPECT_STREQ(entries[1].name, "b.txt");
    EXPECT_EQ(program.substr(found.start + entries[1].data_offset, 4), "beta");
    sfx_entries_free(entries, found.entry_count);
}

// locates says whether sfx_archive_locate accepts the bytes, so the error must come from
// sfx_archive_entries.
TEST(SfxArchiveReader, TellsWhatIsWrongWithDamagedArchives) {
    const std::string archive = craftedZip({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    const std::size_t end = archive.rfind("PK\x05\x06");
    std::string wrongCount = archive;
    // The two entry counts sit at end + 8 and end + 10; 3 claims one entry more than the directory
    // holds.
    wrongCount.replace(end + 8, 4, little16(3) + little16(3));
    std::string directoryPastEnd = archive;
    // The directory size sits at end + 12; 100000 claims more than the whole archive.
    directoryPastEnd.replace(end + 12, 4, little32(100000));
    std::string nameOverrun = archive;
    // The name length sits 28 bytes into a central header; 60000 runs the name past the directory.
    nameOverrun.replace(archive.find("PK\x01\x02") + 28, 2, little16(60000));
    const struct {
        const char* what;
        std::string bytes;
        bool locates;
    } cases[] = {
        {"no end record", archive.substr(0, end), false},
        {"more entries than the directory holds", wrongCount, true},
        {"directory larger than the file", directoryPastEnd, false},
        {"name past the directory", nameOverrun, true},
    };
    for (const auto& c : cases) {
        sfx_archive found{};
        const char* error = sfx_archive_locate(bytesOf(c.bytes), c.bytes.size(), &found);
        if (error == nullptr) {
            sfx_entry* entries = nullptr;
            error = sfx_archive_entries(&found, &entries);
            EXPECT_TRUE(c.locates) << c.what;
        }
        EXPECT_NE(error, nullptr) << c.what;
    }
}

} // namespace
} // namespace velm::engines::test
