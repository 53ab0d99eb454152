#include "crc32.h"

// Built on first use rather than stored: the stub stays small and the table is 1 KiB of code
// either way.
static const uint32_t* crc_table(void) {
    static uint32_t table[256];
    static int built;
    if (!built) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        built = 1;
    }
    return table;
}

uint32_t sfx_crc32_step(uint32_t state, uint8_t byte) {
    return crc_table()[(state ^ byte) & 0xFF] ^ (state >> 8);
}

uint32_t sfx_crc32(uint32_t crc, const uint8_t* data, size_t size) {
    const uint32_t* table = crc_table();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
