/*
 * Sets up a WinZip AES entry decryptor from a password and salt, and checks the derived password
 * verifier. It then decrypts chunks in place with AES in counter mode, feeding the encrypted bytes
 * to the HMAC first. Finish compares the stored authentication code. Start must succeed before
 * decrypt, and finish comes after the last chunk.
 */
#include "winzip_aes.h"

#include <string.h>

enum { kIterations = 1000 };

size_t sfx_winzip_aes_salt_size(unsigned strength) {
    /* Strengths 1, 2 and 3 give salts of 8, 12 and 16 bytes. */
    return strength >= 1 && strength <= 3 ? 4 + 4 * (size_t)strength : 0;
}

int sfx_winzip_aes_start(struct sfx_winzip_aes* aes, unsigned strength, const uint8_t* password,
                         size_t password_size, const uint8_t* salt,
                         const uint8_t verifier[SFX_AES_VERIFIER]) {
    const size_t salt_size = sfx_winzip_aes_salt_size(strength);
    if (salt_size == 0)
        return 1;
    /* The AES key is twice the salt: 16, 24 or 32 bytes. The HMAC key has the same size. */
    const size_t key_size = 2 * salt_size;
    uint8_t keys[2 * 32 + SFX_AES_VERIFIER];
    /* The derived bytes are the AES key, then the HMAC key, then the 2-byte verifier. At strength
       3 that is 32 + 32 + 2 = 66 bytes, the size of `keys`. */
    sfx_pbkdf2_hmac_sha1(password, password_size, salt, salt_size, kIterations, keys,
                         2 * key_size + SFX_AES_VERIFIER);
    if (memcmp(keys + 2 * key_size, verifier, SFX_AES_VERIFIER) != 0)
        return 1;
    sfx_aes_init(&aes->cipher, keys, key_size);
    sfx_hmac_sha1_init(&aes->mac, keys + key_size, key_size);
    memset(aes->counter, 0, sizeof aes->counter);
    /* Marking the keystream used up makes the first decrypted byte produce a fresh block. */
    aes->keystream_used = sizeof aes->keystream;
    return 0;
}

void sfx_winzip_aes_decrypt(struct sfx_winzip_aes* aes, uint8_t* data, size_t size) {
    sfx_hmac_sha1_update(&aes->mac, data, size);
    for (size_t i = 0; i < size; ++i) {
        if (aes->keystream_used == sizeof aes->keystream) {
            /* The counter is incremented little-endian before each block is encrypted, so the
               first block uses counter 1. A carry moves into the next byte only when a byte wraps
               to zero. */
            for (size_t b = 0; b < sizeof aes->counter && ++aes->counter[b] == 0; ++b) {
            }
            sfx_aes_encrypt(&aes->cipher, aes->counter, aes->keystream);
            aes->keystream_used = 0;
        }
        data[i] ^= aes->keystream[aes->keystream_used++];
    }
}

int sfx_winzip_aes_finish(struct sfx_winzip_aes* aes, const uint8_t stored[SFX_AES_CODE]) {
    uint8_t code[SFX_SHA1_SIZE];
    sfx_hmac_sha1_final(&aes->mac, code);
    /* Only the first 10 bytes of the 20-byte HMAC are compared. */
    return memcmp(code, stored, SFX_AES_CODE) != 0;
}
