#pragma once
// An entry encrypted with WinZip AES, decrypted and (when deflated) inflated here: the
// password verifier is checked first and the authentication code over the encrypted data
// before the end is reported.

#include "engines/common/ZipHandles.h"
#include "engines/unzip/EntryStream.h"
#include "engines/unzip/WinZipAesField.h"

#include <zlib.h>

#include <array>
#include <optional>
#include <vector>

namespace velm::engines {

class WinZipAesStream : public EntryStream {
public:
    // Raises EntryError for a wrong password, an unknown strength or method, or a damaged
    // beginning.
    WinZipAesStream(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                    const WinZipAesField& field, const std::string& password, std::string name);
    ~WinZipAesStream() override;

    std::size_t read(std::uint8_t* buffer, std::size_t size) override;

private:
    struct Crypto;

    // Reads raw bytes, exactly `size` of them.
    void readRaw(std::uint8_t* buffer, std::size_t size);
    // Decrypts the next piece of the encrypted data into `buffer`; 0 once it is all read and
    // its authentication code has been checked.
    std::size_t decrypt(std::uint8_t* buffer, std::size_t size);
    void refillKeystream();
    void checkAuthentication();
    [[noreturn]] void damaged(const std::string& what) const;

    ZipEntryReader raw_;
    std::string name_;
    std::unique_ptr<Crypto> crypto_;
    std::uint64_t encryptedLeft_ = 0;
    std::array<std::uint8_t, 16> counter_{};
    // Key stream for many blocks at once, made in one call of the cipher.
    std::array<std::uint8_t, 4096> keystream_{};
    std::size_t keystreamUsed_ = keystream_.size();
    std::unique_ptr<z_stream> inflater_; // zlib's state points back at it: it must not move
    std::vector<std::uint8_t> input_;
    bool streamEnded_ = false; // the compressed stream is complete
    bool finished_ = false;    // every encrypted byte is read and authenticated
};

} // namespace velm::engines
