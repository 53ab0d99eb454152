#ifndef VELMSFX_ARCHIVE_H
#define VELMSFX_ARCHIVE_H
// The ZIP archive at the end of a file held in memory, found from its end record, and its
// central directory. Every length and offset is checked against the file: a damaged archive
// gives a message, never a read outside it.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct sfx_archive {
    const uint8_t* data; // the archive's first byte, inside the file
    uint64_t size;       // from there to the end of the file
    uint64_t start;      // where the archive starts in the file
    uint64_t entry_count;
    uint64_t directory_offset; // relative to the archive's start, as are all its offsets
    uint64_t directory_size;
};

// Finds the archive that ends the file (a trailing comment allowed, ZIP64 end records read):
// its start is where the end record lies less the directory's size and offset, since the
// offsets inside were not moved when the archive was put after the stub. NULL, or what is
// wrong.
const char* sfx_archive_locate(const uint8_t* file, uint64_t size, struct sfx_archive* archive);

enum { SFX_FLAG_ENCRYPTED = 0x01, SFX_FLAG_DATA_DESCRIPTOR = 0x08, SFX_FLAG_STRONG = 0x40 };
enum { SFX_METHOD_STORED = 0, SFX_METHOD_DEFLATED = 8, SFX_METHOD_AES = 99 };
enum { SFX_SYSTEM_UNIX = 3 };

struct sfx_entry {
    char* name; // as stored
    uint8_t system;
    uint16_t flags;
    uint16_t method;
    uint16_t dos_time, dos_date;
    uint32_t crc;
    uint64_t compressed_size;
    uint64_t size;
    uint32_t external_attributes;
    int has_unix_time; // an extended timestamp (0x5455) gives unix_time
    int64_t unix_time;
    int aes;              // with the WinZip AES field (0x9901):
    uint16_t aes_version; // 1 AE-1 (with its CRC), 2 AE-2 (CRC 0)
    uint8_t aes_strength;
    uint16_t aes_method; // the compression method of the data inside

    uint64_t header_offset;
    int header_valid;     // the local header is where it is said to be and its data fit
    uint64_t data_offset; // when header_valid
    int overlaps;         // some of its bytes are also another entry's
};

// The entries of the central directory, in its order, each with its local header looked at
// and the overlapping ones marked. NULL, or what is wrong; free with sfx_entries_free.
const char* sfx_archive_entries(const struct sfx_archive* archive, struct sfx_entry** entries);
void sfx_entries_free(struct sfx_entry* entries, uint64_t count);

#ifdef __cplusplus
}
#endif

#endif
