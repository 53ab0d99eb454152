/*
 * Traditional ZIP decryption: three 32-bit keys are mixed with each plain byte, through a CRC-32
 * step and a linear step. sfx_pkware_init sets the keys from the password. sfx_pkware_start then
 * decrypts the encryption header, whose last byte must equal `check`. sfx_pkware_decrypt continues
 * in stream order, since every byte changes the keys for the next.
 */
#include "pkware.h"

#include "crc32.h"

static void update_keys(struct sfx_pkware* cipher, uint8_t plain) {
    cipher->keys[0] = sfx_crc32_step(cipher->keys[0], plain);
    cipher->keys[1] = (cipher->keys[1] + (cipher->keys[0] & 0xFF)) * 134775813u + 1;
    cipher->keys[2] = sfx_crc32_step(cipher->keys[2], (uint8_t)(cipher->keys[1] >> 24));
}

void sfx_pkware_init(struct sfx_pkware* cipher, const uint8_t* password, size_t size) {
    cipher->keys[0] = 305419896u;
    cipher->keys[1] = 591751049u;
    cipher->keys[2] = 878082192u;
    for (size_t i = 0; i < size; ++i)
        update_keys(cipher, password[i]);
}

void sfx_pkware_decrypt(struct sfx_pkware* cipher, uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        /* The keystream byte depends only on keys[2]; the keys are then advanced with the
           decrypted byte, not the encrypted one. */
        const uint32_t t = (cipher->keys[2] | 2) & 0xFFFF;
        data[i] ^= (uint8_t)((t * (t ^ 1)) >> 8);
        update_keys(cipher, data[i]);
    }
}

int sfx_pkware_start(struct sfx_pkware* cipher, uint8_t header[SFX_PKWARE_HEADER], uint8_t check) {
    sfx_pkware_decrypt(cipher, header, SFX_PKWARE_HEADER);
    /* Non-zero when the last header byte does not match, which a wrong password usually causes. */
    return header[SFX_PKWARE_HEADER - 1] != check;
}
