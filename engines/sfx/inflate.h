#ifndef VELMSFX_INFLATE_H
#define VELMSFX_INFLATE_H
// Raw deflate decompression (RFC 1951) between two callbacks: compressed bytes are pulled
// from `read`, decompressed bytes pushed to `write` in pieces of up to 32 KiB.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Fills up to `max` bytes; 0 means the input has ended.
typedef size_t (*sfx_read_fn)(void* context, uint8_t* buffer, size_t max);
// Takes the bytes; non-zero stops the decompression.
typedef int (*sfx_write_fn)(void* context, const uint8_t* data, size_t size);

enum sfx_inflate_result {
    SFX_INFLATE_OK = 0,
    SFX_INFLATE_INVALID = 1,   // not a valid deflate stream
    SFX_INFLATE_TRUNCATED = 2, // the input ended before the last block did
    SFX_INFLATE_STOPPED = 3,   // `write` asked to stop
    SFX_INFLATE_NO_MEMORY = 4
};

// Decompresses one stream up to the end of its last block. The input is read ahead in
// blocks, so bytes after the stream may have been taken from `read` too.
enum sfx_inflate_result sfx_inflate(sfx_read_fn read, void* read_context, sfx_write_fn write,
                                    void* write_context);

#ifdef __cplusplus
}
#endif

#endif
