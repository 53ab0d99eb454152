#pragma once
// The archive's central directory read from its own records, for what libzip does not tell:
// where each entry lies, so that an archive whose entries share their data (the
// overlapping-entry bomb, a few kilobytes that extract to gigabytes) is found, and the AES
// field libzip keeps to itself.

#include "engines/unzip/WinZipAesField.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velm::engines {

struct CentralEntry {
    // From the entry's local header to the end of its data.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    // What ties the entry to libzip's: its name as stored and its compressed size.
    std::string rawName;
    std::uint64_t compressedSize = 0;
    std::optional<WinZipAesField> aes;
};

// Every entry of the central directory, in its order (which is libzip's index order), found
// through the end record (ZIP64 too) of the archive open as `fd`. Empty when those records
// cannot be read. An entry whose local header cannot be read extends over its stated size.
std::optional<std::vector<CentralEntry>> readCentralDirectory(int fd);

// For each entry, whether any of its bytes are also another entry's.
std::vector<bool> overlappingEntries(const std::vector<CentralEntry>& entries);

} // namespace velm::engines
