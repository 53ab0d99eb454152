#ifndef VELMSFX_SHA1_H
#define VELMSFX_SHA1_H
// SHA-1 (FIPS 180-4), HMAC-SHA1 (RFC 2104) and PBKDF2-HMAC-SHA1 (RFC 8018): what WinZip AES
// derives its keys and authenticates its data with.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SFX_SHA1_SIZE = 20, SFX_SHA1_BLOCK = 64 };

struct sfx_sha1 {
    uint32_t state[5];
    uint64_t length; // bytes hashed so far
    uint8_t block[SFX_SHA1_BLOCK];
    size_t used;
};

void sfx_sha1_init(struct sfx_sha1* sha);
void sfx_sha1_update(struct sfx_sha1* sha, const uint8_t* data, size_t size);
void sfx_sha1_final(struct sfx_sha1* sha, uint8_t digest[SFX_SHA1_SIZE]);

struct sfx_hmac_sha1 {
    struct sfx_sha1 inner, outer;
};

void sfx_hmac_sha1_init(struct sfx_hmac_sha1* mac, const uint8_t* key, size_t key_size);
void sfx_hmac_sha1_update(struct sfx_hmac_sha1* mac, const uint8_t* data, size_t size);
void sfx_hmac_sha1_final(struct sfx_hmac_sha1* mac, uint8_t digest[SFX_SHA1_SIZE]);

void sfx_pbkdf2_hmac_sha1(const uint8_t* password, size_t password_size, const uint8_t* salt,
                          size_t salt_size, unsigned iterations, uint8_t* out, size_t out_size);

#ifdef __cplusplus
}
#endif

#endif
