/*
 * Reads the end record, its ZIP64 form and every central record straight from the file, and
 * bounds-checks each step. The result gives each entry's span from local header to the end of its
 * data. Reads go through `Bytes`, which returns zero past the end and marks the overrun. Callers
 * can check that once after reading a whole record. `overlappingEntries` then flags entries whose
 * spans cross another's.
 */
#include "engines/unzip/CentralDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace velm::engines {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kAesExtraId = 0x9901;

// Little-endian fields of a record read into memory; reads past its end give 0 and mark it.
class Bytes {
public:
    explicit Bytes(std::string data) : data_(std::move(data)) {}
    std::size_t size() const { return data_.size(); }
    bool overrun() const { return overrun_; }
    // Bytes are assembled from the last to the first, so the value is little-endian. The bound is
    // tested as `width > size - at` after `at <= size`, so the test itself cannot overflow.
    std::uint64_t field(std::size_t at, std::size_t width) {
        if (at > data_.size() || width > data_.size() - at) {
            overrun_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(data_[at + i]);
        return value;
    }
    std::uint16_t u16(std::size_t at) { return static_cast<std::uint16_t>(field(at, 2)); }
    std::uint32_t u32(std::size_t at) { return static_cast<std::uint32_t>(field(at, 4)); }
    std::uint64_t u64(std::size_t at) { return field(at, 8); }
    std::string text(std::size_t at, std::size_t count) {
        if (at > data_.size() || count > data_.size() - at) {
            overrun_ = true;
            return {};
        }
        return data_.substr(at, count);
    }

private:
    std::string data_;
    bool overrun_ = false;
};

// Loops over short reads at increasing offsets. An error or end of file before `count` bytes gives
// nothing.
std::optional<Bytes> readAt(int fd, std::uint64_t offset, std::size_t count) {
    std::string data(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, data.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return Bytes(std::move(data));
}

struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// The ZIP64 end record, which holds the true values where the end record has its markers.
std::optional<Directory> zip64Directory(int fd, std::uint64_t endOffset) {
    if (endOffset < kLocatorSize)
        return std::nullopt;
    // The ZIP64 locator sits immediately before the end record, and it holds the ZIP64 end
    // record's offset at byte 8.
    auto locator = readAt(fd, endOffset - kLocatorSize, kLocatorSize);
    if (!locator || locator->u32(0) != kZip64LocatorSignature)
        return std::nullopt;
    auto end = readAt(fd, locator->u64(8), kZip64EndSize);
    if (!end || end->u32(0) != kZip64EndSignature)
        return std::nullopt;
    // The ZIP64 end record holds the total entry count at 32, the directory's size at 40 and its
    // offset at 48.
    return Directory{end->u64(32), end->u64(40), end->u64(48)};
}

bool startsCentralDirectory(int fd, const Directory& directory) {
    // A directory with no entries is accepted without reading at its offset.
    if (directory.entries == 0)
        return true;
    auto first = readAt(fd, directory.offset, 4);
    return first && first->u32(0) == kCentralSignature;
}

// The end record. Any record in the file's last 64 KiB that leads to a central directory
// counts, as for libzip; with more than one, which of them libzip reads cannot be told, so
// the archive is not taken.
std::optional<Directory> findDirectory(int fd, std::uint64_t fileSize) {
    if (fileSize < kEndSize)
        return std::nullopt;
    // The tail covers the 22-byte record plus the longest comment, or the whole file if that is
    // smaller.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, kEndSize + kLongestComment);
    auto tail = readAt(fd, fileSize - tailSize, static_cast<std::size_t>(tailSize));
    if (!tail)
        return std::nullopt;
    std::optional<Directory> found;
    for (std::size_t at = 0; at + kEndSize <= tailSize; ++at) {
        // A candidate's comment length, at byte 20, must end within the tail. For example, a
        // record 30 bytes from the end with a comment length of 10 is skipped, because 22 + 10
        // exceeds 30.
        if (tail->u32(at) != kEndSignature || at + kEndSize + tail->u16(at + 20) > tailSize)
            continue;
        // The end record gives the total entry count at byte 10, the directory size at 12 and its
        // offset at 16.
        std::optional<Directory> directory =
            Directory{tail->u16(at + 10), tail->u32(at + 12), tail->u32(at + 16)};
        // Any field at its all-ones marker sends the lookup to the ZIP64 record. A candidate
        // without one is skipped.
        if (directory->entries == 0xFFFF || directory->size == 0xFFFFFFFF ||
            directory->offset == 0xFFFFFFFF)
            directory = zip64Directory(fd, fileSize - tailSize + at);
        if (!directory || !startsCentralDirectory(fd, *directory))
            continue;
        // A second valid candidate rejects the archive, even if the first matched.
        if (found)
            return std::nullopt;
        found = directory;
    }
    return found;
}

// The values of the central record that are at their markers, which the ZIP64 extra field
// holds in this order, and the AES field.
struct ExtraValues {
    std::uint64_t size, compressedSize, offset;
    std::optional<WinZipAesField> aes;
};

void readExtraFields(Bytes& record, std::size_t extraAt, std::size_t extraSize,
                     ExtraValues& values) {
    // Each extra field has a 2-byte id and a 2-byte length before its data. A length running past
    // the record is caught by the overrun mark, not here.
    for (std::size_t at = extraAt; at + 4 <= extraAt + extraSize;) {
        const std::uint16_t id = record.u16(at);
        const std::uint16_t length = record.u16(at + 2);
        if (id == kZip64ExtraId) {
            std::size_t field = at + 4;
            for (std::uint64_t* value : {&values.size, &values.compressedSize, &values.offset}) {
                // Only values at the 0xFFFFFFFF marker are taken, in this order, each while 8
                // bytes remain in the field. With only the offset marked, the field's first 8
                // bytes are the offset.
                if (*value == 0xFFFFFFFF && field + 8 <= at + 4 + length) {
                    *value = record.u64(field);
                    field += 8;
                }
            }
        } else if (id == kAesExtraId && length >= 7) {
            // From the AES field's data, the first two bytes, the byte at offset 4 and the two
            // bytes after it are taken. A field shorter than 7 bytes is ignored.
            values.aes = WinZipAesField{record.u16(at + 4),
                                        static_cast<std::uint8_t>(record.field(at + 8, 1)),
                                        record.u16(at + 9)};
        }
        // The walk moves by the stated length even for fields it does not read.
        at += 4 + length;
    }
}

} // namespace

std::optional<std::vector<CentralEntry>> readCentralDirectory(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    const auto directory = findDirectory(fd, fileSize);
    // Every central record takes at least its fixed part, which bounds a false count.
    if (!directory || directory->offset > fileSize ||
        directory->size > fileSize - directory->offset ||
        directory->entries > directory->size / kCentralSize)
        return std::nullopt;
    // The directory size was bounded by the file's size above, so the whole directory is read in
    // one go.
    auto records = readAt(fd, directory->offset, static_cast<std::size_t>(directory->size));
    if (!records)
        return std::nullopt;

    std::vector<CentralEntry> result;
    // Each entry needs at least 46 bytes of the directory, so the reserve is bounded by the file's
    // size.
    result.reserve(static_cast<std::size_t>(directory->entries));
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < directory->entries; ++i) {
        if (records->u32(at) != kCentralSignature)
            return std::nullopt;
        // The uncompressed size at 24, the compressed size at 20 and the local header offset at 42
        // start as the values that the ZIP64 field may replace.
        ExtraValues values{records->u32(at + 24), records->u32(at + 20), records->u32(at + 42),
                           std::nullopt};
        const std::size_t nameSize = records->u16(at + 28);
        const std::size_t extraSize = records->u16(at + 30);
        const std::size_t commentSize = records->u16(at + 32);
        // The extra fields follow the name, which follows the 46 fixed bytes.
        readExtraFields(*records, at + kCentralSize + nameSize, extraSize, values);
        std::string rawName = records->text(at + kCentralSize, nameSize);
        // One check covers every read of this record, including those inside readExtraFields.
        if (records->overrun())
            return std::nullopt;
        // Without a readable local header, the central name length stands in, and no extra field
        // is counted.
        std::uint64_t header = kLocalSize + nameSize;
        // The local header's own name and extra lengths, at 26 and 28, fix where its data starts.
        if (auto local = readAt(fd, values.offset, kLocalSize);
            local && local->u32(0) == kLocalSignature)
            header = kLocalSize + local->u16(26) + local->u16(28);
        // Offsets and sizes past any file's length are damage; they must not wrap around.
        const std::uint64_t limit = UINT64_MAX / 4;
        // Capping both terms at a quarter of the range keeps the end below the 64-bit limit. The
        // header adds at most 30 + 2 × 65535 bytes.
        const std::uint64_t offset = std::min(values.offset, limit);
        result.push_back({offset, offset + header + std::min(values.compressedSize, limit),
                          std::move(rawName), values.compressedSize, values.aes});
        // The next record follows this one's name, extra fields and comment.
        at += kCentralSize + nameSize + extraSize + commentSize;
    }
    return result;
}

std::vector<bool> overlappingEntries(const std::vector<CentralEntry>& entries) {
    // Entries are visited by an index sorted on their begin offsets. The result stays in the
    // entries' own order.
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].begin < entries[b].begin; });
    // Runs of entries each beginning before the furthest end so far: in a run of two or more,
    // each overlaps another.
    std::vector<bool> overlapping(entries.size(), false);
    std::size_t runStart = 0;
    std::uint64_t runEnd = 0;
    // The extra pass at `k == order.size()` closes the last run.
    for (std::size_t k = 0; k <= order.size(); ++k) {
        // A run ends when the next entry starts at or after the furthest end so far. Spans
        // [0,100), [50,80) and [200,300) give one run of the first two, both marked, and a lone
        // third.
        if (k == order.size() || k == 0 || entries[order[k]].begin >= runEnd) {
            if (k - runStart > 1) {
                for (std::size_t j = runStart; j < k; ++j)
                    overlapping[order[j]] = true;
            }
            runStart = k;
            runEnd = 0;
        }
        if (k < order.size())
            runEnd = std::max(runEnd, entries[order[k]].end);
    }
    return overlapping;
}

} // namespace velm::engines
