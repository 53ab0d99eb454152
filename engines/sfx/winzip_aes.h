#ifndef VELMSFX_WINZIP_AES_H
#define VELMSFX_WINZIP_AES_H
// WinZip AES (AE-1 and AE-2): keys from PBKDF2-HMAC-SHA1 (1000 iterations) over the password
// and the entry's salt, a 2-byte password verifier, AES in counter mode with a little-endian
// counter from 1, and a 10-byte HMAC-SHA1 code over the encrypted data.

#include "aes.h"
#include "sha1.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { SFX_AES_VERIFIER = 2, SFX_AES_CODE = 10 };

struct sfx_winzip_aes {
    struct sfx_aes cipher;
    struct sfx_hmac_sha1 mac;
    uint8_t counter[16];
    uint8_t keystream[16];
    size_t keystream_used;
};

// The salt's size for a strength of 1 to 3 (AES-128 to AES-256); 0 for any other.
size_t sfx_winzip_aes_salt_size(unsigned strength);

// Zero when the password's verifier matches; the salt has sfx_winzip_aes_salt_size bytes.
int sfx_winzip_aes_start(struct sfx_winzip_aes* aes, unsigned strength, const uint8_t* password,
                         size_t password_size, const uint8_t* salt,
                         const uint8_t verifier[SFX_AES_VERIFIER]);

// Authenticates, then decrypts, in place.
void sfx_winzip_aes_decrypt(struct sfx_winzip_aes* aes, uint8_t* data, size_t size);

// Zero when the stored code matches the data decrypted so far.
int sfx_winzip_aes_finish(struct sfx_winzip_aes* aes, const uint8_t stored[SFX_AES_CODE]);

#ifdef __cplusplus
}
#endif

#endif
