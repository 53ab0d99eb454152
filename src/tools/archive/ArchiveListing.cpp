#include "tools/archive/ArchiveListing.h"

#include "tools/archive/ArchiveFileName.h"
#include "tools/archive/FileArchiveSource.h"

#include <array>

namespace velm::tools::archive {

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50;
constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054B50;
constexpr std::size_t kLocalHeaderSize = 26; // after the signature
constexpr std::int64_t kEndOfCentralDirectorySize = 22;

std::uint16_t little16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t little32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(little16(bytes)) |
           static_cast<std::uint32_t>(little16(bytes + 2)) << 16;
}

bool readFully(ArchiveSource& source, std::uint8_t* buffer, std::size_t count) {
    return source.read(buffer, count) == count;
}

// Reads single bytes until "PK", 3, 4 have come in a row. A byte that breaks the row is not
// looked at again, so "PPK.." is no match. False once a read fails or more than kSearchLimit
// bytes have been examined, counting those of earlier searches of the same listing.
bool findLocalHeaderSignature(ArchiveSource& source, std::int64_t& examined) {
    static constexpr std::array<std::uint8_t, 4> kSignature{'P', 'K', 3, 4};
    std::size_t matched = 0;
    while (matched < kSignature.size()) {
        std::uint8_t byte = 0;
        if (source.read(&byte, 1) != 1 || ++examined > kSearchLimit)
            return false;
        matched = byte == kSignature[matched] ? matched + 1 : 0;
    }
    return true;
}

// Reads the entries from just after a local-header signature until the central directory. Returns
// false when the very first header proves not to be one, so that the search goes on from where
// the reading stopped.
bool listEntries(ArchiveSource& source, std::vector<ZipDirEntry>& entries) {
    std::uint32_t signature = kLocalHeaderSignature;
    for (;;) {
        if (signature == kLocalHeaderSignature) {
            ZipDirEntry entry;
            std::array<std::uint8_t, kLocalHeaderSize> header{};
            bool complete = readFully(source, header.data(), header.size());
            if (complete) {
                entry.Version = little16(&header[0]);
                entry.Flag = little16(&header[2]);
                entry.CompressionMethod = little16(&header[4]);
                entry.FileTime = little16(&header[6]);
                entry.FileDate = little16(&header[8]);
                entry.CRC32 = little32(&header[10]);
                entry.CompressedSize = little32(&header[14]);
                entry.UncompressedSize = little32(&header[18]);
                entry.FileNameLength = little16(&header[22]);
                entry.ExtraFieldLength = little16(&header[24]);
                entry.FileName.resize(entry.FileNameLength);
                complete = readFully(source, reinterpret_cast<std::uint8_t*>(entry.FileName.data()),
                                     entry.FileName.size());
            }
            if (!complete) {
                if (!entries.empty())
                    throw ArchiveListingError("Error 2 reading Zip file");
                return false;
            }
            const std::int64_t dataStart = source.position() + entry.ExtraFieldLength;
            const std::int64_t dataEnd = dataStart + entry.CompressedSize;
            if (dataEnd > source.size() - kEndOfCentralDirectorySize) {
                if (!entries.empty())
                    throw ArchiveListingError("Error 3 reading Zip file");
                return false;
            }
            if (source.seek(dataStart) != dataStart)
                throw ArchiveListingError("Error 4 reading Zip file");
            if (source.seek(dataEnd) != dataEnd)
                throw ArchiveListingError("Error 5 reading Zip file");
            entries.push_back(std::move(entry));
        } else if (signature == kCentralHeaderSignature ||
                   signature == kEndOfCentralDirectorySignature) {
            return true;
        }
        std::array<std::uint8_t, 4> next{};
        if (!readFully(source, next.data(), next.size()))
            throw ArchiveListingError("Error reading Zip File");
        signature = little32(next.data());
    }
}

} // namespace

void ListArchive(ArchiveSource& source, std::int64_t start, ArchiveDirectory& directory,
                 const ArchiveEvents& events) {
    directory.Entries.clear();
    directory.ArchiveOffset = 0;
    std::int64_t examined = 0;
    const bool positioned = source.seek(start) == start;
    while (positioned && findLocalHeaderSignature(source, examined)) {
        directory.ArchiveOffset = source.position() - 4;
        if (listEntries(source, directory.Entries))
            return;
        directory.ArchiveOffset = 0; // that was no archive after all
    }
    if (events.ShowMessage)
        events.ShowMessage("No valid zip entries found");
}

void ReadDirectory(const std::string& zipFilename, ArchiveDirectory& directory,
                   const ArchiveEvents& events) {
    const auto raiseDirUpdate = [&] {
        if (events.OnDirUpdate)
            events.OnDirUpdate();
    };
    directory.Entries.clear();
    directory.ArchiveOffset = 0;
    try {
        if (fileExists(zipFilename)) {
            FileArchiveSource source(zipFilename);
            const bool program = upperCaseExtension(zipFilename) == ".EXE";
            ListArchive(source, program ? kSelfExtractorSearchStart : 0, directory, events);
        }
    } catch (...) {
        raiseDirUpdate(); // the file is closed by now
        throw;
    }
    raiseDirUpdate();
}

} // namespace velm::tools::archive
