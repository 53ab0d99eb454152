/*
 * Computes SHA-1, HMAC-SHA1 and PBKDF2-HMAC-SHA1 over byte buffers. The hash state collects input
 * in a 64-byte block and compresses each full block. The final call pads and appends the bit
 * length, and it leaves the state spent. HMAC keeps two hash states, already fed the key XORed
 * with the inner and outer pads. PBKDF2 copies one keyed HMAC for every round instead of keying it
 * again.
 */
#include "sha1.h"

#include <string.h>

static uint32_t rotate_left(uint32_t value, int count) {
    // Callers here pass only 1, 5 or 30, so neither shift reaches 32.
    return value << count | value >> (32 - count);
}

static void compress(struct sfx_sha1* sha, const uint8_t* block) {
    uint32_t w[80];
    // Each block is read as sixteen big-endian words and expanded to the eighty-word schedule.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 |
               (uint32_t)block[4 * i + 2] << 8 | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = rotate_left(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = sha->state[0], b = sha->state[1], c = sha->state[2], d = sha->state[3],
             e = sha->state[4];
    // Four groups of twenty rounds, each with its own mixing function and constant, rotate the
    // five working words.
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t t = rotate_left(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotate_left(b, 30);
        b = a;
        a = t;
    }
    // The block's result is added into the running state rather than replacing it.
    sha->state[0] += a;
    sha->state[1] += b;
    sha->state[2] += c;
    sha->state[3] += d;
    sha->state[4] += e;
}

void sfx_sha1_init(struct sfx_sha1* sha) {
    static const uint32_t initial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u,
                                        0xC3D2E1F0u};
    memcpy(sha->state, initial, sizeof initial);
    sha->length = 0;
    sha->used = 0;
}

void sfx_sha1_update(struct sfx_sha1* sha, const uint8_t* data, size_t size) {
    // The total counts every byte given, including the padding that final feeds back through here.
    // Final reads it before adding that padding.
    sha->length += size;
    while (size > 0) {
        size_t take = SFX_SHA1_BLOCK - sha->used;
        if (take > size)
            take = size;
        // Input tops up the partial block; the block is compressed only when it fills, and `used`
        // returns to zero.
        memcpy(sha->block + sha->used, data, take);
        sha->used += take;
        data += take;
        size -= take;
        if (sha->used == SFX_SHA1_BLOCK) {
            compress(sha, sha->block);
            sha->used = 0;
        }
    }
}

void sfx_sha1_final(struct sfx_sha1* sha, uint8_t digest[SFX_SHA1_SIZE]) {
    const uint64_t bits = sha->length * 8;
    uint8_t padding[SFX_SHA1_BLOCK + 8] = {0x80};
    // The padding is one 0x80 byte, zeros, then the 8-byte big-endian bit count, ending the
    // message on a block boundary. With `used` 10, pad is 46, and 54 bytes fill the block. With
    // `used` 60, pad is 60, and 68 bytes span two blocks.
    const size_t pad = (sha->used < 56 ? 56 : 120) - sha->used;
    for (int i = 0; i < 8; ++i)
        padding[pad + (size_t)i] = (uint8_t)(bits >> (56 - 8 * i));
    sfx_sha1_update(sha, padding, pad + 8);
    // The digest is the five state words written big-endian, four bytes each.
    for (int i = 0; i < SFX_SHA1_SIZE; ++i)
        digest[i] = (uint8_t)(sha->state[i / 4] >> (24 - 8 * (i % 4)));
}

void sfx_hmac_sha1_init(struct sfx_hmac_sha1* mac, const uint8_t* key, size_t key_size) {
    uint8_t block[SFX_SHA1_BLOCK] = {0};
    // A key longer than a block is replaced by its 20-byte hash. A shorter one is zero-filled to
    // 64 bytes, and an empty key leaves all zeros.
    if (key_size > SFX_SHA1_BLOCK) {
        struct sfx_sha1 sha;
        sfx_sha1_init(&sha);
        sfx_sha1_update(&sha, key, key_size);
        sfx_sha1_final(&sha, block);
    } else if (key_size > 0) {
        memcpy(block, key, key_size);
    }
    uint8_t pad[SFX_SHA1_BLOCK];
    for (int i = 0; i < SFX_SHA1_BLOCK; ++i)
        pad[i] = block[i] ^ 0x36;
    sfx_sha1_init(&mac->inner);
    sfx_sha1_update(&mac->inner, pad, sizeof pad);
    for (int i = 0; i < SFX_SHA1_BLOCK; ++i)
        pad[i] = block[i] ^ 0x5C;
    sfx_sha1_init(&mac->outer);
    sfx_sha1_update(&mac->outer, pad, sizeof pad);
}

void sfx_hmac_sha1_update(struct sfx_hmac_sha1* mac, const uint8_t* data, size_t size) {
    sfx_sha1_update(&mac->inner, data, size);
}

// The outer hash takes the inner digest, so each keyed state can be finished only once.
void sfx_hmac_sha1_final(struct sfx_hmac_sha1* mac, uint8_t digest[SFX_SHA1_SIZE]) {
    uint8_t inner[SFX_SHA1_SIZE];
    sfx_sha1_final(&mac->inner, inner);
    sfx_sha1_update(&mac->outer, inner, sizeof inner);
    sfx_sha1_final(&mac->outer, digest);
}

void sfx_pbkdf2_hmac_sha1(const uint8_t* password, size_t password_size, const uint8_t* salt,
                          size_t salt_size, unsigned iterations, uint8_t* out, size_t out_size) {
    // The keyed state is computed once and copied for every HMAC of the iterations.
    struct sfx_hmac_sha1 keyed;
    sfx_hmac_sha1_init(&keyed, password, password_size);
    // Each 20-byte output block hashes the salt with its 1-based index appended big-endian.
    for (uint32_t block = 1; out_size > 0; ++block) {
        const uint8_t index[4] = {(uint8_t)(block >> 24), (uint8_t)(block >> 16),
                                  (uint8_t)(block >> 8), (uint8_t)block};
        uint8_t u[SFX_SHA1_SIZE], t[SFX_SHA1_SIZE];
        struct sfx_hmac_sha1 mac = keyed;
        sfx_hmac_sha1_update(&mac, salt, salt_size);
        sfx_hmac_sha1_update(&mac, index, sizeof index);
        sfx_hmac_sha1_final(&mac, u);
        memcpy(t, u, sizeof t);
        // Each later round feeds the previous round's output back in and XORs it into the block's
        // result. An `iterations` of 0 acts as 1.
        for (unsigned i = 1; i < iterations; ++i) {
            mac = keyed;
            sfx_hmac_sha1_update(&mac, u, sizeof u);
            sfx_hmac_sha1_final(&mac, u);
            for (int j = 0; j < SFX_SHA1_SIZE; ++j)
                t[j] ^= u[j];
        }
        // The last block is cut to what `out` still has room for.
        const size_t take = out_size < SFX_SHA1_SIZE ? out_size : SFX_SHA1_SIZE;
        memcpy(out, t, take);
        out += take;
        out_size -= take;
    }
}
