#pragma once
// The entries of a ZIP archive, read from its local file headers, and where the archive starts
// inside a self-extracting program that carries it. Nothing but the headers is read: the data is
// skipped by seeking.

#include "tools/archive/ArchiveEvents.h"
#include "tools/archive/ArchiveSource.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace velm::tools::archive {

// The 26 bytes after a local-header signature, as stored, and the name that follows them.
struct ZipDirEntry {
    std::uint16_t Version = 0; // needed to extract
    std::uint16_t Flag = 0;    // general purpose flags
    std::uint16_t CompressionMethod = 0;
    std::uint16_t FileTime = 0; // last modification, DOS format
    std::uint16_t FileDate = 0;
    std::uint32_t CRC32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t FileNameLength = 0;
    std::uint16_t ExtraFieldLength = 0;
    std::string FileName; // the name bytes as stored
};

// What the last listing found; the component owns it.
struct ArchiveDirectory {
    std::vector<ZipDirEntry> Entries;
    // File position of the first local header found, 0 when none was.
    std::int64_t ArchiveOffset = 0;
};

// A listing that found an archive it cannot read to its end: "Error reading Zip File",
// "Error 2 reading Zip file" to "Error 5 reading Zip file". The entries read before it stay
// listed.
class ArchiveListingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the search for the archive starts in a file named .exe (any case): a self-extracting
// program's stub comes first and is at least this long.
constexpr std::int64_t kSelfExtractorSearchStart = 14000;
// How many bytes the search examines before it gives up.
constexpr std::int64_t kSearchLimit = 60000;

// Lists the archive in `source`, searching from `start`. When no local header turns up within
// kSearchLimit examined bytes, or before the end, shows "No valid zip entries found" and
// leaves the directory empty. Raises ArchiveListingError as described there.
void ListArchive(ArchiveSource& source, std::int64_t start, ArchiveDirectory& directory,
                 const ArchiveEvents& events);

// Lists the archive in the file `zipFilename` (a program when its extension is .exe): empty
// when no such file exists. Raises OnDirUpdate at the end in every case, before an error
// passes on: ArchiveListingError, or platform::FileError "Cannot open file <name>".
void ReadDirectory(const std::string& zipFilename, ArchiveDirectory& directory,
                   const ArchiveEvents& events);

} // namespace velm::tools::archive
