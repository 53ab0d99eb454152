/*
 * Turns one central directory entry into checked output. sfx_entry_read checks support and the
 * local header, starts the cipher on the bytes after the encryption header, then pulls data
 * through read_source, which decrypts each chunk in place, and pushes the output through
 * write_checked, which counts it, checksums it and caps it at the stated size. Stored data are
 * copied in chunks; deflated data go through sfx_inflate with the same two callbacks. Only after
 * the stream ends are the AES authentication code, the byte count and the CRC compared, in that
 * order.
 */
#include "entry_data.h"

#include "crc32.h"
#include "pkware.h"
#include "winzip_aes.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kChunk = 32768 };

enum cipher { kNone, kPkware, kAes };

// The entry's stored bytes after its encryption header, decrypted as they are read.
struct source {
    // For AES entries `left` stops short of the authentication code that follows the data.
    const uint8_t* next;
    uint64_t left;
    enum cipher cipher;
    struct sfx_pkware pkware;
    struct sfx_winzip_aes aes;
};

static size_t read_source(void* context, uint8_t* buffer, size_t max) {
    struct source* source = context;
    // A short count comes only at the end of the data, and zero then tells both readers the input
    // is exhausted.
    const size_t count = source->left < max ? (size_t)source->left : max;
    memcpy(buffer, source->next, count);
    source->next += count;
    source->left -= count;
    // Decryption works on the caller's buffer after the copy, so the archive in memory is never
    // changed.
    if (source->cipher == kPkware)
        sfx_pkware_decrypt(&source->pkware, buffer, count);
    else if (source->cipher == kAes)
        sfx_winzip_aes_decrypt(&source->aes, buffer, count);
    return count;
}

// Counts and checksums what comes out, and stops it at more than the stated size, so that
// a lying entry cannot fill the disk.
struct checked_sink {
    sfx_write_fn sink;
    void* context;
    uint64_t stated, written;
    uint32_t crc;
    int too_long;
};

static int write_checked(void* context, const uint8_t* data, size_t size) {
    struct checked_sink* checked = context;
    // Written never exceeds stated, so stated - written cannot wrap, where written + size could;
    // with stated 10 and written 8, a 3-byte chunk is refused. Returning 1 stops the reader as a
    // sink failure would, and too_long tells the two apart.
    if (size > checked->stated - checked->written) {
        checked->too_long = 1;
        return 1;
    }
    checked->written += size;
    checked->crc = sfx_crc32(checked->crc, data, size);
    return checked->sink(checked->context, data, size);
}

// An AES entry's own method field says 99; its real compression method is in the AES field.
static uint16_t inner_method(const struct sfx_entry* entry) {
    return entry->aes ? entry->aes_method : entry->method;
}

enum sfx_entry_result sfx_entry_supported(const struct sfx_entry* entry, char* detail,
                                          size_t detail_size) {
    if (entry->method == SFX_METHOD_AES && !entry->aes) {
        snprintf(detail, detail_size, "its AES encryption field is missing");
        return SFX_ENTRY_DAMAGED;
    }
    // A strength with no known salt size, or the field on an entry whose method is not 99, counts
    // as damage rather than as something unsupported.
    if (entry->aes &&
        (sfx_winzip_aes_salt_size(entry->aes_strength) == 0 || entry->method != SFX_METHOD_AES)) {
        snprintf(detail, detail_size, "its AES encryption field is damaged");
        return SFX_ENTRY_DAMAGED;
    }
    if (entry->flags & SFX_FLAG_STRONG) {
        snprintf(detail, detail_size, "its strong encryption is not supported");
        return SFX_ENTRY_UNSUPPORTED;
    }
    const uint16_t method = inner_method(entry);
    if (method != SFX_METHOD_STORED && method != SFX_METHOD_DEFLATED) {
        snprintf(detail, detail_size, "compression method %u is not supported", method);
        return SFX_ENTRY_UNSUPPORTED;
    }
    return SFX_ENTRY_OK;
}

static enum sfx_entry_result damaged(char* detail, size_t detail_size, const char* what) {
    snprintf(detail, detail_size, "%s", what);
    return SFX_ENTRY_DAMAGED;
}

static enum sfx_entry_result start_decryption(const struct sfx_entry* entry, const char* password,
                                              struct source* source, char* detail,
                                              size_t detail_size) {
    const uint8_t* key = (const uint8_t*)password;
    // The password's bytes, without the terminator, are the key for both ciphers.
    const size_t key_size = strlen(password);
    if (entry->aes) {
        source->cipher = kAes;
        const size_t salt_size = sfx_winzip_aes_salt_size(entry->aes_strength);
        // The stored data hold the salt, the password verifier, the encrypted stream and the
        // authentication code; less than the three fixed parts leaves no room at all.
        const uint64_t overhead = salt_size + SFX_AES_VERIFIER + SFX_AES_CODE;
        if (source->left < overhead)
            return damaged(detail, detail_size, "its encrypted data are too short");
        // The salt and the verifier right after it are passed in; a nonzero return is reported as
        // a wrong password.
        if (sfx_winzip_aes_start(&source->aes, entry->aes_strength, key, key_size, source->next,
                                 source->next + salt_size) != 0) {
            snprintf(detail, detail_size, "wrong password");
            return SFX_ENTRY_WRONG_PASSWORD;
        }
        // `next` now points at the encrypted stream, and `left` ends where the authentication code
        // begins, so the code sits at `next` once all data are read.
        source->next += salt_size + SFX_AES_VERIFIER;
        source->left -= overhead; // the code after the data is read at the end
        return SFX_ENTRY_OK;
    }
    source->cipher = kPkware;
    if (source->left < SFX_PKWARE_HEADER)
        return damaged(detail, detail_size, "its encrypted data are too short");
    uint8_t header[SFX_PKWARE_HEADER];
    memcpy(header, source->next, sizeof header);
    source->next += sizeof header;
    source->left -= sizeof header;
    sfx_pkware_init(&source->pkware, key, key_size);
    // The byte the decrypted header is checked against: with a data descriptor the CRC was not
    // known when the local header was written, so the high byte of the DOS time stands in for the
    // CRC's high byte.
    const uint8_t check = entry->flags & SFX_FLAG_DATA_DESCRIPTOR ? (uint8_t)(entry->dos_time >> 8)
                                                                  : (uint8_t)(entry->crc >> 24);
    if (sfx_pkware_start(&source->pkware, header, check) != 0) {
        snprintf(detail, detail_size, "wrong password");
        return SFX_ENTRY_WRONG_PASSWORD;
    }
    return SFX_ENTRY_OK;
}

static enum sfx_entry_result copy_stored(struct source* source, struct checked_sink* sink) {
    uint8_t* buffer = malloc(kChunk);
    if (!buffer)
        return SFX_ENTRY_NO_MEMORY;
    enum sfx_entry_result result = SFX_ENTRY_OK;
    size_t got;
    // Ends at the first empty read or the first refused write; a write refused by the size cap
    // also ends as STOPPED here, and sfx_entry_read reports too_long instead.
    while (result == SFX_ENTRY_OK && (got = read_source(source, buffer, kChunk)) > 0) {
        if (write_checked(sink, buffer, got) != 0)
            result = SFX_ENTRY_STOPPED;
    }
    free(buffer);
    return result;
}

static enum sfx_entry_result decompress(struct source* source, struct checked_sink* sink,
                                        char* detail, size_t detail_size) {
    // No-memory and any unlisted result both fall to the return below.
    switch (sfx_inflate(read_source, source, write_checked, sink)) {
    case SFX_INFLATE_OK:
        return SFX_ENTRY_OK;
    case SFX_INFLATE_INVALID:
        return damaged(detail, detail_size, "its compressed data are invalid");
    case SFX_INFLATE_TRUNCATED:
        return damaged(detail, detail_size, "its compressed data end early");
    case SFX_INFLATE_STOPPED:
        return SFX_ENTRY_STOPPED;
    case SFX_INFLATE_NO_MEMORY:
        break;
    }
    return SFX_ENTRY_NO_MEMORY;
}

enum sfx_entry_result sfx_entry_read(const struct sfx_archive* archive,
                                     const struct sfx_entry* entry, const char* password,
                                     sfx_write_fn sink, void* sink_context, char* detail,
                                     size_t detail_size) {
    // A STOPPED result leaves `detail` as set here, empty, so no stale text is printed with it.
    detail[0] = '\0';
    enum sfx_entry_result result = sfx_entry_supported(entry, detail, detail_size);
    if (result != SFX_ENTRY_OK)
        return result;
    if (!entry->header_valid)
        return damaged(detail, detail_size, "its local header is damaged");
    struct source source = {.next = archive->data + entry->data_offset,
                            .left = entry->compressed_size,
                            .cipher = kNone};
    if (entry->flags & SFX_FLAG_ENCRYPTED) {
        // An empty password means none was given; decryption is never tried with an empty key.
        if (password[0] == '\0') {
            snprintf(detail, detail_size, "needs a password");
            return SFX_ENTRY_NEEDS_PASSWORD;
        }
        result = start_decryption(entry, password, &source, detail, detail_size);
        if (result != SFX_ENTRY_OK)
            return result;
    } else if (entry->aes) {
        return damaged(detail, detail_size, "its AES encryption field is damaged");
    }

    // The CRC starts at 0, as sfx_crc32 takes for a new run.
    struct checked_sink checked = {sink, sink_context, entry->size, 0, 0, 0};
    if (inner_method(entry) == SFX_METHOD_STORED)
        result = copy_stored(&source, &checked);
    else
        result = decompress(&source, &checked, detail, detail_size);
    // Checked before `result`, because an overlong entry comes back as STOPPED and must be told as
    // damage, not as a write failure.
    if (checked.too_long)
        return damaged(detail, detail_size, "it holds more data than it states");
    if (result != SFX_ENTRY_OK)
        return result;
    if (source.cipher == kAes) {
        // What follows the compressed stream is still covered by the code.
        uint8_t rest[256];
        // Reading to the end decrypts any bytes left after the deflate stream, so they are covered
        // by the code and `next` lands on it.
        while (read_source(&source, rest, sizeof rest) > 0) {
        }
        if (sfx_winzip_aes_finish(&source.aes, source.next) != 0)
            return damaged(detail, detail_size, "its authentication code does not match the data");
    }
    // Also catches stored or deflated data that end before the stated size.
    if (checked.written != entry->size)
        return damaged(detail, detail_size, "it holds less data than it states");
    // AE-2 stores a CRC of 0 and rests on the authentication code alone; AE-1 and entries without
    // AES have their CRC compared.
    const int crc_checked = !(entry->aes && entry->aes_version == 2);
    if (crc_checked && checked.crc != entry->crc) {
        // The traditional cipher's check is one byte, so about one wrong password in 256 passes it
        // and shows up only here.
        if (source.cipher == kPkware)
            return damaged(detail, detail_size,
                           "its CRC does not match the data (wrong password, or damaged)");
        return damaged(detail, detail_size, "its CRC does not match the data");
    }
    return SFX_ENTRY_OK;
}
