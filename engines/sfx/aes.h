#ifndef VELMSFX_AES_H
#define VELMSFX_AES_H
// AES (FIPS 197), the encryption direction only: counter mode needs no other.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct sfx_aes {
    uint32_t round_keys[60];
    int rounds;
};

// `key_size` is 16, 24 or 32; non-zero for any other.
int sfx_aes_init(struct sfx_aes* aes, const uint8_t* key, size_t key_size);
void sfx_aes_encrypt(const struct sfx_aes* aes, const uint8_t in[16], uint8_t out[16]);

#ifdef __cplusplus
}
#endif

#endif
