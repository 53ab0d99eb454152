/*
 * Checks the "MPU" mark and the combined text lengths, then copies each of the three texts into
 * its field as a terminated string and keeps the flags byte.
 */
#include "sfx_header.h"

#include <string.h>

int sfx_header_parse(const uint8_t bytes[SFX_HEADER_SIZE], struct sfx_header* header) {
    if (bytes[0] != 'M' || bytes[1] != 'P' || bytes[2] != 'U')
        return 1;
    const unsigned lengths[3] = {bytes[4], bytes[5], bytes[6]};
    /* The lengths add up to at most 3 × 255, so the sum cannot wrap. Keeping the sum within the
       249 bytes after the 7-byte prefix keeps every copy inside `bytes`, and every text plus its
       terminator inside its field. */
    if (lengths[0] + lengths[1] + lengths[2] > SFX_TEXT_LIMIT)
        return 1;
    char* texts[3] = {header->caption, header->default_folder, header->command_line};
    const uint8_t* at = bytes + 7;
    for (int i = 0; i < 3; ++i) {
        memcpy(texts[i], at, lengths[i]);
        texts[i][lengths[i]] = '\0';
        at += lengths[i];
    }
    header->flags = bytes[3];
    return 0;
}
