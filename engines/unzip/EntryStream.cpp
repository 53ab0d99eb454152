/*
 * Opens a read stream for one archive entry. Methods libzip does not support are refused first. An
 * AE-2 WinZip AES entry with a zero CRC goes to WinZipAesStream, and every other entry reads
 * through libzip. Failures are thrown as EntryError with the entry's name in the text.
 */
#include "engines/unzip/EntryStream.h"

#include "engines/common/ZipHandles.h"
#include "engines/unzip/EntryError.h"
#include "engines/unzip/WinZipAesStream.h"

namespace velm::engines {

namespace {

// Missing and wrong passwords become PasswordError; every other libzip error is an ArchiveError.
MessageCode codeOf(zip_error_t* error) {
    const int code = zip_error_code_zip(error);
    return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD ? MessageCode::PasswordError
                                                                 : MessageCode::ArchiveError;
}

class LibzipStream : public EntryStream {
public:
    // A failed open throws from the constructor, so a LibzipStream always holds a reader.
    LibzipStream(zip_t* archive, zip_uint64_t index, std::string name)
        : reader_(zip_fopen_index(archive, index, 0)), name_(std::move(name)) {
        if (!reader_)
            throw EntryError{codeOf(zip_get_error(archive)), name_ + ": " + zip_strerror(archive)};
    }

    std::size_t read(std::uint8_t* buffer, std::size_t size) override {
        // A negative count from libzip is an error and is thrown. Zero is returned as is, at the
        // end of the data.
        const zip_int64_t got = zip_fread(reader_.get(), buffer, size);
        if (got < 0)
            throw EntryError{codeOf(zip_file_get_error(reader_.get())),
                             name_ + ": " + zip_file_strerror(reader_.get())};
        return static_cast<std::size_t>(got);
    }

private:
    ZipEntryReader reader_;
    std::string name_;
};

} // namespace

std::unique_ptr<EntryStream> openEntryStream(zip_t* archive, zip_uint64_t index,
                                             const zip_stat_t& stat,
                                             const std::optional<WinZipAesField>& aes,
                                             const std::string& password, const std::string& name) {
    // Refused here, before libzip, which loses memory on the way to refusing them itself.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) &&
        !zip_compression_method_supported(stat.comp_method, 0))
        throw EntryError{MessageCode::ArchiveError, name + ": Compression method not supported"};
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(stat.encryption_method, 0))
        throw EntryError{MessageCode::ArchiveError, name + ": Encryption method not supported"};
    // All four conditions must hold: an AES field of version 2, a CRC libzip reports as valid, and
    // that CRC zero.
    if (aes && aes->version == 2 && (stat.valid & ZIP_STAT_CRC) && stat.crc == 0)
        return std::make_unique<WinZipAesStream>(archive, index, stat, *aes, password, name);
    // Entries without an AES field, and AES entries that fail any of those tests, are read by
    // libzip with the given name.
    return std::make_unique<LibzipStream>(archive, index, name);
}

} // namespace velm::engines
