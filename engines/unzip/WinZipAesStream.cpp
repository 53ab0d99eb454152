/*
 * Decrypts an entry encrypted with WinZip AES from the raw bytes libzip gives with
 * ZIP_FL_ENCRYPTED, taken as salt, two-byte verifier, encrypted data and ten-byte authentication
 * code. The constructor reads the salt and verifier, derives the AES key, the HMAC key and the
 * verifier by PBKDF2-HMAC-SHA1, and refuses a wrong password before any data are read. decrypt
 * reads the encrypted data, feeds them to HMAC-SHA1 and XORs them with a counter-mode key stream
 * made by ECB encryption of counters, checking the code at the end. read passes decrypt's output
 * through raw inflate when the entry is deflated.
 */
#include "engines/unzip/WinZipAesStream.h"

#include "engines/unzip/EntryError.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace velm::engines {

namespace {

constexpr int kKeyIterations = 1000;
constexpr std::size_t kVerifierSize = 2;
constexpr std::size_t kAuthenticationSize = 10;
constexpr std::size_t kInputSize = 64 * 1024;

// ECB only encrypts the counters; strength 3 falls to the default, the constructor having refused
// anything outside 1 to 3.
const EVP_CIPHER* cipherFor(std::uint8_t strength) {
    switch (strength) {
    case 1:
        return EVP_aes_128_ecb();
    case 2:
        return EVP_aes_192_ecb();
    default:
        return EVP_aes_256_ecb();
    }
}

} // namespace

// Members start in declaration order, so the MAC context is made only when the fetch succeeded;
// nulls are caught in the constructor.
struct WinZipAesStream::Crypto {
    EVP_CIPHER_CTX* cipher = EVP_CIPHER_CTX_new();
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* authentication = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    ~Crypto() {
        EVP_MAC_CTX_free(authentication);
        EVP_MAC_free(mac);
        EVP_CIPHER_CTX_free(cipher);
    }
};

WinZipAesStream::WinZipAesStream(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                                 const WinZipAesField& field, const std::string& password,
                                 std::string name)
    : name_(std::move(name)), crypto_(std::make_unique<Crypto>()) {
    if (field.strength < 1 || field.strength > 3)
        damaged("unknown AES key strength");
    if (field.method != ZIP_CM_STORE && field.method != ZIP_CM_DEFLATE)
        throw EntryError{MessageCode::ArchiveError, name_ + ": Compression method not supported"};
    if (password.empty())
        throw EntryError{MessageCode::PasswordError, name_ + ": No password provided"};
    // Strength 1, 2 and 3 give keys of 16, 24 and 32 bytes and salts of 8, 12 and 16 bytes.
    const std::size_t keySize = 8u + 8u * field.strength;
    const std::size_t saltSize = keySize / 2;
    // For strength 3 the smallest acceptable compressed size is 16 + 2 + 10 = 28 bytes.
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) ||
        stat.comp_size < saltSize + kVerifierSize + kAuthenticationSize)
        damaged("its encrypted data are too short");
    // What remains between the verifier and the authentication code.
    encryptedLeft_ = stat.comp_size - saltSize - kVerifierSize - kAuthenticationSize;
    raw_.reset(zip_fopen_index(archive, index, ZIP_FL_ENCRYPTED));
    if (!raw_)
        throw EntryError{MessageCode::ArchiveError, name_ + ": " + zip_strerror(archive)};

    // The salt, then the verifier the derived keys end with.
    std::uint8_t salt[16], verifier[kVerifierSize], keys[2 * 32 + kVerifierSize];
    // The salt array is sized for the largest salt of 16 bytes.
    readRaw(salt, saltSize);
    readRaw(verifier, kVerifierSize);
    // AES key, HMAC key and verifier in that order: 2 × 32 + 2 = 66 bytes at strength 3, the size
    // of `keys`.
    const std::size_t derived = 2 * keySize + kVerifierSize;
    if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt,
                               static_cast<int>(saltSize), kKeyIterations,
                               static_cast<int>(derived), keys) != 1)
        damaged("the keys cannot be derived");
    // Only the two verifier bytes are compared here; damage to the data shows later as a code
    // mismatch.
    if (std::memcmp(keys + 2 * keySize, verifier, kVerifierSize) != 0)
        throw EntryError{MessageCode::PasswordError, name_ + ": Wrong password provided"};

    // A writable array, because OSSL_PARAM_construct_utf8_string takes a non-const pointer.
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
    // No IV is given since ECB takes none, and padding is off so each 16-byte counter block gives
    // exactly 16 key-stream bytes; the HMAC key is the second derived key.
    if (!crypto_->cipher || !crypto_->authentication ||
        EVP_EncryptInit_ex(crypto_->cipher, cipherFor(field.strength), nullptr, keys, nullptr) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(crypto_->cipher, 0) != 1 ||
        EVP_MAC_init(crypto_->authentication, keys + keySize, keySize, parameters) != 1)
        damaged("the decryption cannot start");

    // Negative window bits select raw deflate data, with no zlib header or trailer.
    if (field.method == ZIP_CM_DEFLATE) {
        inflater_ = std::make_unique<z_stream>();
        std::memset(inflater_.get(), 0, sizeof(z_stream));
        if (inflateInit2(inflater_.get(), -MAX_WBITS) != Z_OK) {
            inflater_.reset();
            // A failed inflateInit2 is reported as an allocation failure; the reset keeps the
            // destructor from calling inflateEnd.
            throw std::bad_alloc();
        }
        input_.resize(kInputSize);
    }
}

WinZipAesStream::~WinZipAesStream() {
    if (inflater_)
        inflateEnd(inflater_.get());
}

void WinZipAesStream::damaged(const std::string& what) const {
    throw EntryError{MessageCode::ArchiveError, name_ + ": " + what};
}

void WinZipAesStream::readRaw(std::uint8_t* buffer, std::size_t size) {
    // Every requested byte must arrive; a libzip error or an early end is damage.
    while (size > 0) {
        const zip_int64_t got = zip_fread(raw_.get(), buffer, size);
        if (got < 0)
            damaged(zip_file_strerror(raw_.get()));
        if (got == 0)
            damaged("its data end early");
        buffer += got;
        size -= static_cast<std::size_t>(got);
    }
}

std::size_t WinZipAesStream::decrypt(std::uint8_t* buffer, std::size_t size) {
    // At the end the code is checked; later calls also return 0, since checkAuthentication returns
    // early once finished_ is set.
    if (encryptedLeft_ == 0) {
        checkAuthentication();
        return 0;
    }
    // Never reads into the authentication code at the end of the data.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, encryptedLeft_));
    readRaw(buffer, count);
    encryptedLeft_ -= count;
    // The code covers the encrypted bytes, so it is updated before they are decrypted in place.
    if (EVP_MAC_update(crypto_->authentication, buffer, count) != 1)
        damaged("the authentication failed");
    for (std::size_t i = 0; i < count; ++i) {
        if (keystreamUsed_ == keystream_.size())
            refillKeystream();
        buffer[i] ^= keystream_[keystreamUsed_++];
    }
    return count;
}

// Counter mode with a little-endian block counter that starts at 1.
void WinZipAesStream::refillKeystream() {
    // 4096 / 16 = 256 counter blocks are made per refill.
    std::array<std::uint8_t, std::tuple_size_v<decltype(keystream_)>> counters;
    for (std::size_t block = 0; block < counters.size(); block += counter_.size()) {
        // Little-endian increment: a byte that wraps to 0 carries into the next, so the all-zero
        // counter_ becomes 1 for the first block.
        for (std::uint8_t& byte : counter_) {
            if (++byte != 0)
                break;
        }
        std::copy(counter_.begin(), counter_.end(), counters.begin() + block);
    }
    int produced = 0;
    // One call encrypts all 256 blocks; without padding the output must equal the input in length.
    if (EVP_EncryptUpdate(crypto_->cipher, keystream_.data(), &produced, counters.data(),
                          static_cast<int>(counters.size())) != 1 ||
        produced != static_cast<int>(counters.size()))
        damaged("the decryption failed");
    keystreamUsed_ = 0;
}

void WinZipAesStream::checkAuthentication() {
    if (finished_)
        return;
    std::uint8_t stored[kAuthenticationSize];
    readRaw(stored, sizeof stored);
    std::uint8_t computed[EVP_MAX_MD_SIZE];
    std::size_t computedSize = 0;
    // Only the first ten bytes of the HMAC-SHA1 value are stored in the archive and compared.
    if (EVP_MAC_final(crypto_->authentication, computed, &computedSize, sizeof computed) != 1 ||
        computedSize < kAuthenticationSize || std::memcmp(computed, stored, sizeof stored) != 0)
        damaged("its authentication code does not match the data");
    finished_ = true;
}

std::size_t WinZipAesStream::read(std::uint8_t* buffer, std::size_t size) {
    if (!inflater_)
        return decrypt(buffer, size);
    z_stream& stream = *inflater_;
    for (;;) {
        if (streamEnded_) {
            // What follows the compressed stream is still covered by the code.
            while (decrypt(input_.data(), input_.size()) > 0) {
            }
            return 0;
        }
        if (stream.avail_in == 0) {
            const std::size_t got = decrypt(input_.data(), input_.size());
            // Encrypted data running out before the deflate stream ends is damage.
            if (got == 0)
                damaged("its compressed data end early");
            stream.next_in = input_.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        stream.next_out = buffer;
        // Clamped to the range of zlib's uInt counters.
        const auto offered = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
        stream.avail_out = offered;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only means no progress was possible; the loop then supplies more input.
        if (result == Z_STREAM_END)
            streamEnded_ = true;
        else if (result != Z_OK && result != Z_BUF_ERROR)
            damaged("Compressed data invalid");
        const std::size_t produced = offered - stream.avail_out;
        // Loops until some output is produced or the stream ends, since 0 would be taken as the
        // end of the entry.
        if (produced > 0)
            return produced;
    }
}

} // namespace velm::engines
