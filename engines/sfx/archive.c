/*
 * Finds a ZIP archive inside a larger file, such as one appended to a program, and reads its
 * central directory into an array of entries. sfx_archive_locate must run first: it picks the end
 * record near the file's tail, follows the ZIP64 records when they are present, and works out
 * where the archive starts, so that every later offset is relative to archive->data.
 * sfx_archive_entries then reads one central record per entry, fills sizes and offsets from ZIP64
 * extra fields, finds each entry's data through its local header and flags entries whose byte
 * ranges overlap. Errors are static texts, with NULL meaning success; entries and their names are
 * heap memory released with sfx_entries_free.
 */
#include "archive.h"

#include "zip_format.h"

#include <stdlib.h>
#include <string.h>

// Fixed sizes of the end record, ZIP64 locator, ZIP64 end record, central record and local header;
// a comment length is stored in 16 bits.
enum {
    kEndSize = 22,
    kLocatorSize = 20,
    kEnd64Size = 56,
    kCentralSize = 46,
    kLocalSize = 30,
    kMaxComment = 0xFFFF
};

static const char kDamaged[] = "the archive's directory is damaged";

// The last end record whose comment reaches exactly to the end of the file, or failing that
// the last one at all (some tools pad after it).
static int64_t find_end_record(const uint8_t* file, uint64_t size) {
    if (size < kEndSize)
        return -1;
    const uint32_t signature = sfx_signature(SFX_END_OF_DIRECTORY);
    // No end record can start more than 65,535 comment bytes before the last possible place. A
    // 100,000-byte file is searched down to 100,000 − 22 − 65,535 = 34,443, and a 100-byte file
    // down to 0.
    const uint64_t lowest = size - kEndSize > kMaxComment ? size - kEndSize - kMaxComment : 0;
    int64_t fallback = -1;
    // Counts down from size − 22 to lowest inclusive; starting one past the first place keeps the
    // unsigned counter from wrapping below zero.
    for (uint64_t at = size - kEndSize + 1; at-- > lowest;) {
        if (sfx_le32(file + at) != signature)
            continue;
        // The comment length is at offset 20. Scanning backwards, the first exact fit met is the
        // last one in the file, and the fallback is the last signature of all.
        if (at + kEndSize + sfx_le16(file + at + 20) == size)
            return (int64_t)at;
        if (fallback < 0)
            fallback = (int64_t)at;
    }
    return fallback;
}

const char* sfx_archive_locate(const uint8_t* file, uint64_t size, struct sfx_archive* archive) {
    const int64_t found = find_end_record(file, size);
    if (found < 0)
        return "no ZIP archive was found in this program";
    uint64_t end = (uint64_t)found;
    const uint8_t* record = file + end;
    // Disk numbers at 4 and 6 must be zero, and the entries on this disk (8) must equal the total
    // (10).
    if (sfx_le16(record + 4) != 0 || sfx_le16(record + 6) != 0 ||
        sfx_le16(record + 8) != sfx_le16(record + 10))
        return "the archive is split over several disks, which is not supported";
    archive->entry_count = sfx_le16(record + 10);
    archive->directory_size = sfx_le32(record + 12);
    archive->directory_offset = sfx_le32(record + 16);

    // ZIP64: the locator right before the end record, and the ZIP64 end record right before
    // it (its own offset in the locator is relative to the archive, unknown yet).
    if (end >= kLocatorSize + kEnd64Size &&
        sfx_le32(file + end - kLocatorSize) == sfx_signature(SFX_END_LOCATOR64)) {
        const uint8_t* locator = file + end - kLocatorSize;
        // From here end is where the ZIP64 end record starts, so the directory checks below
        // measure back from it.
        end -= kLocatorSize + kEnd64Size;
        record = file + end;
        // The size field counts the bytes after its own 12, so anything but 56 − 12 = 44 means
        // extensible data, which is refused.
        if (sfx_le32(record) != sfx_signature(SFX_END_OF_DIRECTORY64) ||
            sfx_le64(record + 4) != kEnd64Size - 12)
            return "the archive's ZIP64 end record is damaged or has data this program does "
                   "not read";
        if (sfx_le32(locator + 4) != 0 || sfx_le32(locator + 16) > 1 ||
            sfx_le32(record + 16) != 0 || sfx_le32(record + 20) != 0 ||
            sfx_le64(record + 24) != sfx_le64(record + 32))
            return "the archive is split over several disks, which is not supported";
        archive->entry_count = sfx_le64(record + 32);
        archive->directory_size = sfx_le64(record + 40);
        archive->directory_offset = sfx_le64(record + 48);
        // The ZIP64 end record follows the directory directly, so the locator's offset for it,
        // counted from the archive's start, must equal where the directory ends.
        if (sfx_le64(locator + 8) != archive->directory_offset + archive->directory_size)
            return kDamaged;
    }
    // Checks that the directory fits before end without adding the two values, which could
    // overflow.
    if (archive->directory_size > end || archive->directory_offset > end - archive->directory_size)
        return kDamaged;
    // The bytes before the archive are the distance between where the directory really ends and
    // where the archive says it ends. A 50,000-byte program before an archive whose 200-byte
    // directory is at offset 1,000 has its end record at 51,200, giving start = 51,200 − 200 −
    // 1,000 = 50,000.
    archive->start = end - archive->directory_size - archive->directory_offset;
    archive->data = file + archive->start;
    archive->size = size - archive->start;
    // Each central record takes 46 bytes at least.
    if (archive->entry_count > archive->directory_size / kCentralSize)
        return kDamaged;
    return NULL;
}

// The fields a ZIP64 extra field (0x0001) carries, in order, for those the record left at
// their maximum.
static int read_zip64(const uint8_t* data, uint16_t size, struct sfx_entry* entry, int need_size,
                      int need_compressed, int need_offset) {
    // Only the flagged fields are present, always in this order; if only the offset was at its
    // maximum, the field holds just its 8 bytes.
    const uint8_t* end = data + size;
    uint64_t* wanted[3] = {need_size ? &entry->size : NULL,
                           need_compressed ? &entry->compressed_size : NULL,
                           need_offset ? &entry->header_offset : NULL};
    for (int i = 0; i < 3; ++i) {
        if (!wanted[i])
            continue;
        if (end - data < 8)
            return 1;
        *wanted[i] = sfx_le64(data);
        data += 8;
    }
    return 0;
}

static int read_extra(const uint8_t* extra, uint16_t size, struct sfx_entry* entry, int need_size,
                      int need_compressed, int need_offset) {
    int zip64_found = 0;
    // Walks id and length pairs; fewer than 4 bytes left over are ignored.
    while (size >= 4) {
        const uint16_t id = sfx_le16(extra), length = sfx_le16(extra + 2);
        if (length > size - 4)
            return 1;
        const uint8_t* data = extra + 4;
        if (id == 0x0001) {
            if (read_zip64(data, length, entry, need_size, need_compressed, need_offset))
                return 1;
            zip64_found = 1;
        } else if (id == 0x5455 && length >= 5 && (data[0] & 1)) {
            entry->has_unix_time = 1;
            entry->unix_time = (int32_t)sfx_le32(data + 1);
        } else if (id == 0x9901 && length >= 7) {
            entry->aes = 1;
            entry->aes_version = sfx_le16(data);
            entry->aes_strength = data[4];
            entry->aes_method = sfx_le16(data + 5);
        }
        extra += 4 + length;
        size = (uint16_t)(size - 4 - length);
    }
    // Also fails when some field was at its 32-bit maximum but no 0x0001 field supplied it.
    return (need_size || need_compressed || need_offset) && !zip64_found;
}

// Where the entry's data lie, from its local header; the entry's extent for the overlap
// check is from its header to the end of its data, or its stated size past the header when
// the header cannot be read.
static uint64_t saturating_add(uint64_t a, uint64_t b) {
    // Clamps instead of wrapping, so a bogus offset near UINT64_MAX plus 30 stays at UINT64_MAX
    // rather than becoming a small number.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

static void look_at_local_header(const struct sfx_archive* archive, struct sfx_entry* entry,
                                 uint64_t* begin, uint64_t* end) {
    *begin = entry->header_offset;
    *end = saturating_add(saturating_add(entry->header_offset, kLocalSize), entry->compressed_size);
    // When the header cannot be read, the estimate above is kept, and header_valid and data_offset
    // stay 0 from calloc.
    if (entry->header_offset > archive->size || archive->size - entry->header_offset < kLocalSize)
        return;
    const uint8_t* local = archive->data + entry->header_offset;
    if (sfx_le32(local) != sfx_signature(SFX_LOCAL_HEADER))
        return;
    // The local header's own name (26) and extra (28) lengths decide where the data begin; they
    // may differ from the central record's.
    const uint64_t data =
        entry->header_offset + kLocalSize + sfx_le16(local + 26) + sfx_le16(local + 28);
    if (data > archive->size || archive->size - data < entry->compressed_size)
        return;
    entry->data_offset = data;
    entry->header_valid = 1;
    *end = data + entry->compressed_size;
}

struct extent {
    uint64_t begin, end;
    uint64_t index;
};

static int by_begin(const void* a, const void* b) {
    const struct extent *x = a, *y = b;
    // Compares rather than subtracts, since the difference of two 64-bit offsets does not fit the
    // int result.
    return x->begin < y->begin ? -1 : x->begin > y->begin;
}

// In order of their beginnings, an entry overlaps when it begins before the furthest end
// so far; the entry that reached that end overlaps it too.
static void mark_overlaps(struct sfx_entry* entries, struct extent* extents, uint64_t count) {
    qsort(extents, count, sizeof *extents, by_begin);
    uint64_t furthest = 0, reaching = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // With A at [0,100), B at [50,80) and C at [90,120), B begins at 50 < 100, so B and A are
        // marked; C begins at 90, still below A's 100, so C and A are marked.
        if (i > 0 && extents[i].begin < furthest) {
            entries[extents[i].index].overlaps = 1;
            entries[reaching].overlaps = 1;
        }
        if (i == 0 || extents[i].end > furthest) {
            furthest = extents[i].end;
            reaching = extents[i].index;
        }
    }
}

static const char* read_central_record(const struct sfx_archive* archive, uint64_t* at,
                                       struct sfx_entry* entry) {
    const uint64_t directory_end = archive->directory_offset + archive->directory_size;
    // *at starts at directory_offset and grows only by record sizes checked to fit, so this
    // difference cannot wrap.
    if (directory_end - *at < kCentralSize)
        return kDamaged;
    const uint8_t* record = archive->data + *at;
    if (sfx_le32(record) != sfx_signature(SFX_CENTRAL_HEADER))
        return kDamaged;
    const uint16_t name_size = sfx_le16(record + 28), extra_size = sfx_le16(record + 30),
                   comment_size = sfx_le16(record + 32);
    const uint64_t record_size = (uint64_t)kCentralSize + name_size + extra_size + comment_size;
    if (directory_end - *at < record_size)
        return kDamaged;
    entry->system = record[5];
    entry->flags = sfx_le16(record + 8);
    entry->method = sfx_le16(record + 10);
    entry->dos_time = sfx_le16(record + 12);
    entry->dos_date = sfx_le16(record + 14);
    entry->crc = sfx_le32(record + 16);
    entry->compressed_size = sfx_le32(record + 20);
    entry->size = sfx_le32(record + 24);
    entry->external_attributes = sfx_le32(record + 38);
    entry->header_offset = sfx_le32(record + 42);
    // A name holding a null byte could not be kept as a C string.
    if (memchr(record + kCentralSize, '\0', name_size))
        return kDamaged;
    entry->name = malloc((size_t)name_size + 1);
    if (!entry->name)
        return "out of memory";
    memcpy(entry->name, record + kCentralSize, name_size);
    entry->name[name_size] = '\0';
    // The name allocated above stays in the entry on this return and is freed with the others by
    // sfx_entries_free.
    if (sfx_le16(record + 34) != 0)
        return "the archive is split over several disks, which is not supported";
    // A 32-bit field at 0xFFFFFFFF means its real value is in the ZIP64 extra field.
    if (read_extra(record + kCentralSize + name_size, extra_size, entry, entry->size == 0xFFFFFFFFu,
                   entry->compressed_size == 0xFFFFFFFFu, entry->header_offset == 0xFFFFFFFFu))
        return kDamaged;
    *at += record_size;
    return NULL;
}

const char* sfx_archive_entries(const struct sfx_archive* archive, struct sfx_entry** result) {
    const uint64_t count = archive->entry_count;
    // At least one element, so an empty archive still gets an array. Zero fill leaves the names of
    // unread entries null for sfx_entries_free.
    struct sfx_entry* entries = calloc(count ? count : 1, sizeof *entries);
    struct extent* extents = calloc(count ? count : 1, sizeof *extents);
    if (!entries || !extents) {
        free(entries);
        free(extents);
        return "out of memory";
    }
    uint64_t at = archive->directory_offset;
    const char* error = NULL;
    for (uint64_t i = 0; i < count && !error; ++i) {
        error = read_central_record(archive, &at, &entries[i]);
        if (!error) {
            look_at_local_header(archive, &entries[i], &extents[i].begin, &extents[i].end);
            extents[i].index = i;
        }
    }
    if (!error)
        mark_overlaps(entries, extents, count);
    free(extents);
    if (error) {
        sfx_entries_free(entries, count);
        return error;
    }
    *result = entries;
    return NULL;
}

// count must be the count the array was allocated with; names of entries never read are null.
void sfx_entries_free(struct sfx_entry* entries, uint64_t count) {
    if (!entries)
        return;
    for (uint64_t i = 0; i < count; ++i)
        free(entries[i].name);
    free(entries);
}
