#ifndef VELMSFX_ENTRY_DATA_H
#define VELMSFX_ENTRY_DATA_H
// An entry's data as extracted: decrypted (traditional PKWARE or WinZip AES), decompressed
// (stored or deflated) and checked against the stated size and the CRC or the AES
// authentication code. The checks end only after the last byte was handed over, so the caller
// writes to a temporary file and gives it its name once the result says they passed.

#include "archive.h"
#include "inflate.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum sfx_entry_result {
    SFX_ENTRY_OK = 0,
    SFX_ENTRY_UNSUPPORTED,    // a method or encryption this program does not read
    SFX_ENTRY_NEEDS_PASSWORD, // encrypted, and no password given
    SFX_ENTRY_WRONG_PASSWORD,
    SFX_ENTRY_DAMAGED,
    SFX_ENTRY_STOPPED, // the sink asked to stop
    SFX_ENTRY_NO_MEMORY
};

// What can be told before reading: whether the entry's method and encryption are ones this
// program reads. `detail` (at least 80 bytes) says why not.
enum sfx_entry_result sfx_entry_supported(const struct sfx_entry* entry, char* detail,
                                          size_t detail_size);

// Sends the entry's data to `sink`; `password` may be empty. On failure `detail` says what
// went wrong, to follow the entry's name.
enum sfx_entry_result sfx_entry_read(const struct sfx_archive* archive,
                                     const struct sfx_entry* entry, const char* password,
                                     sfx_write_fn sink, void* sink_context, char* detail,
                                     size_t detail_size);

#ifdef __cplusplus
}
#endif

#endif
