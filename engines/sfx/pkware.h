#ifndef VELMSFX_PKWARE_H
#define VELMSFX_PKWARE_H
// The traditional PKWARE stream cipher ("ZipCrypto"), decryption.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SFX_PKWARE_HEADER = 12 };

struct sfx_pkware {
    uint32_t keys[3];
};

void sfx_pkware_init(struct sfx_pkware* cipher, const uint8_t* password, size_t size);
void sfx_pkware_decrypt(struct sfx_pkware* cipher, uint8_t* data, size_t size);

// Decrypts the 12-byte header in place; zero when its last byte is `check`, the high byte of
// the entry's CRC (or of its DOS time when sizes come after the data). Only a wrong password
// fails here, 255 times in 256; the CRC finds the rest.
int sfx_pkware_start(struct sfx_pkware* cipher, uint8_t header[SFX_PKWARE_HEADER], uint8_t check);

#ifdef __cplusplus
}
#endif

#endif
