#pragma once
// Where each entry of an archive lies, read from the archive's own records rather than
// libzip's, which do not tell: an archive whose entries share their data (the overlapping-entry
// bomb, a few kilobytes that extract to gigabytes) is found by it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velm::engines {

// From an entry's local header to the end of its data, with what ties the entry to libzip's:
// its name as stored and its compressed size.
struct EntryExtent {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::string rawName;
    std::uint64_t compressedSize = 0;
};

// Every entry of the central directory, in its order (which is libzip's index order), found
// through the end record (ZIP64 too) of the archive open as `fd`. Empty when those records
// cannot be read. An entry whose local header cannot be read extends over its stated size.
std::optional<std::vector<EntryExtent>> readEntryExtents(int fd);

// For each entry, whether any of its bytes are also another entry's.
std::vector<bool> overlappingEntries(const std::vector<EntryExtent>& extents);

} // namespace velm::engines
