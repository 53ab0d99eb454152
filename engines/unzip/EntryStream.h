#pragma once
// The data of one entry as it comes out of the archive, checked on the way.

#include "engines/unzip/WinZipAesField.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace velm::engines {

class EntryStream {
public:
    virtual ~EntryStream() = default;
    // Up to `size` bytes of the entry's data; 0 only at its end, once every check (CRC or
    // authentication code) has passed. Raises EntryError on damage or a wrong password.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t size) = 0;
};

// Opens entry `index` (`name` in messages), whose AES field is `aes`. libzip reads every
// entry but those of AE-2, the WinZip AES variant without a CRC: libzip 1.7 checks their zero
// CRC as if it were one, so they are decrypted here.
std::unique_ptr<EntryStream> openEntryStream(zip_t* archive, zip_uint64_t index,
                                             const zip_stat_t& stat,
                                             const std::optional<WinZipAesField>& aes,
                                             const std::string& password, const std::string& name);

} // namespace velm::engines
