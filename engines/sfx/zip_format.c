#include "zip_format.h"

// Read through a volatile so that no signature is folded into an instruction's immediate.
static volatile uint16_t letters = 0x4B50; // "PK"

uint32_t sfx_signature(enum sfx_record record) {
    return (uint32_t)letters | (uint32_t)(((unsigned)record & 0xFF) << 16) |
           (uint32_t)(((unsigned)record >> 8) << 24);
}
