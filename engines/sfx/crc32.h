#ifndef VELMSFX_CRC32_H
#define VELMSFX_CRC32_H
// CRC-32 as ZIP stores it (polynomial 0xEDB88320, reflected, inverted in and out).

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Continues `crc` (0 to start) over the bytes.
uint32_t sfx_crc32(uint32_t crc, const uint8_t* data, size_t size);

// One step of the register without the inversions, as the traditional PKWARE cipher uses it.
uint32_t sfx_crc32_step(uint32_t state, uint8_t byte);

#ifdef __cplusplus
}
#endif

#endif
