#ifndef VELMSFX_SFX_HEADER_H
#define VELMSFX_SFX_HEADER_H
// The 256-byte header the archiver puts between the stub and the archive: "MPU", a flags
// byte, the lengths of the caption, the default folder and the command line, then the three
// texts back to back.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SFX_HEADER_SIZE = 256, SFX_TEXT_LIMIT = SFX_HEADER_SIZE - 7 };

enum sfx_header_flag {
    SFX_ASK_COMMAND_LINE = 0x01,
    SFX_ASK_FILES = 0x02,
    SFX_HIDE_OVERWRITE_BOX = 0x04,
    SFX_OVERWRITE_ALWAYS = 0x08,
    SFX_OVERWRITE_NEVER = 0x10 // neither: confirm
};

struct sfx_header {
    uint8_t flags;
    char caption[SFX_TEXT_LIMIT + 1];
    char default_folder[SFX_TEXT_LIMIT + 1];
    char command_line[SFX_TEXT_LIMIT + 1];
};

// Zero when the bytes are such a header.
int sfx_header_parse(const uint8_t bytes[SFX_HEADER_SIZE], struct sfx_header* header);

#ifdef __cplusplus
}
#endif

#endif
