#ifndef VELMSFX_ZIP_FORMAT_H
#define VELMSFX_ZIP_FORMAT_H
// Little-endian fields and the record signatures of the ZIP format. The signatures are made
// at run time: the archiver lists a program by searching it for the first local-header
// signature, so the stub's own bytes must hold none of them.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum sfx_record {
    SFX_LOCAL_HEADER = 0x0403,
    SFX_CENTRAL_HEADER = 0x0201,
    SFX_END_OF_DIRECTORY = 0x0605,
    SFX_END_OF_DIRECTORY64 = 0x0606,
    SFX_END_LOCATOR64 = 0x0706
};

// The 32-bit signature of the record, "PK" followed by its two bytes.
uint32_t sfx_signature(enum sfx_record record);

static inline uint16_t sfx_le16(const uint8_t* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}
static inline uint32_t sfx_le32(const uint8_t* p) {
    return (uint32_t)sfx_le16(p) | (uint32_t)sfx_le16(p + 2) << 16;
}
static inline uint64_t sfx_le64(const uint8_t* p) {
    return (uint64_t)sfx_le32(p) | (uint64_t)sfx_le32(p + 4) << 32;
}

#ifdef __cplusplus
}
#endif

#endif
