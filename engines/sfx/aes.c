/*
 * AES block encryption for 16-, 24- and 32-byte keys. sfx_aes_init must succeed first; it expands
 * the key into the round keys in the struct, which sfx_aes_encrypt then reads to run one 16-byte
 * block through the rounds. The S-box is built on first use into a static table that all later
 * calls share.
 */
#include "aes.h"

#include <string.h>

static uint8_t rotate8(uint8_t value, int count) {
    return (uint8_t)(value << count | value >> (8 - count));
}

static uint8_t times2(uint8_t value) {
    // Doubling in the AES field: a byte with its top bit set wraps around, so 0x80 becomes 0x1B.
    return (uint8_t)(value << 1 ^ (value & 0x80 ? 0x1B : 0));
}

// The S-box computed from its definition (inverse in GF(2^8), then the affine map) instead of
// stored: walking the powers of 3 visits every non-zero element alongside its inverse.
static const uint8_t* sbox(void) {
    static uint8_t box[256];
    static int built;
    if (!built) {
        uint8_t p = 1, q = 1;
        do {
            // p is multiplied by 3 and q moves the other way. From 1 the first step gives p = 3
            // and q = 0xF6, its inverse, and the loop ends when p comes back to 1 after 255 steps.
            p = (uint8_t)(p ^ times2(p));
            q ^= (uint8_t)(q << 1);
            q ^= (uint8_t)(q << 2);
            q ^= (uint8_t)(q << 4);
            if (q & 0x80)
                q ^= 0x09;
            box[p] =
                (uint8_t)(q ^ rotate8(q, 1) ^ rotate8(q, 2) ^ rotate8(q, 3) ^ rotate8(q, 4) ^ 0x63);
        } while (p != 1);
        box[0] = 0x63;
        built = 1;
    }
    return box;
}

static uint32_t sub_word(uint32_t word) {
    const uint8_t* s = sbox();
    return (uint32_t)s[word >> 24] << 24 | (uint32_t)s[word >> 16 & 0xFF] << 16 |
           (uint32_t)s[word >> 8 & 0xFF] << 8 | s[word & 0xFF];
}

int sfx_aes_init(struct sfx_aes* aes, const uint8_t* key, size_t key_size) {
    if (key_size != 16 && key_size != 24 && key_size != 32)
        return 1;
    const int nk = (int)key_size / 4;
    // 4, 6 or 8 key words give 10, 12 or 14 rounds and 44, 52 or 60 round-key words; the last of
    // these fills round_keys.
    aes->rounds = nk + 6;
    const int words = 4 * (aes->rounds + 1);
    for (int i = 0; i < nk; ++i)
        aes->round_keys[i] = (uint32_t)key[4 * i] << 24 | (uint32_t)key[4 * i + 1] << 16 |
                             (uint32_t)key[4 * i + 2] << 8 | key[4 * i + 3];
    uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        uint32_t t = aes->round_keys[i - 1];
        // rcon doubles at each multiple of nk, running 1, 2, 4 … 0x80 and then 0x1B. Only 32-byte
        // keys take the extra substitution at i % nk == 4.
        if (i % nk == 0) {
            t = sub_word(t << 8 | t >> 24) ^ (uint32_t)rcon << 24;
            rcon = times2(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = sub_word(t);
        }
        aes->round_keys[i] = aes->round_keys[i - nk] ^ t;
    }
    return 0;
}

static void add_round_key(uint8_t state[16], const uint32_t* keys) {
    for (int i = 0; i < 16; ++i)
        state[i] ^= (uint8_t)(keys[i / 4] >> (24 - 8 * (i % 4)));
}

// The state is column by column: byte 4c + r is row r of column c.
static void sub_bytes_shift_rows(uint8_t state[16]) {
    const uint8_t* s = sbox();
    uint8_t out[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            out[4 * c + r] = s[state[4 * ((c + r) % 4) + r]];
    }
    memcpy(state, out, 16);
}

static void mix_columns(uint8_t state[16]) {
    for (int c = 0; c < 4; ++c) {
        uint8_t* col = state + 4 * c;
        const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
        const uint8_t all = a0 ^ a1 ^ a2 ^ a3;
        // a0 ^ all ^ 2·(a0 ^ a1) expands to 2·a0 ^ 3·a1 ^ a2 ^ a3, the column mix, with a single
        // doubling per row.
        col[0] ^= all ^ times2(a0 ^ a1);
        col[1] ^= all ^ times2(a1 ^ a2);
        col[2] ^= all ^ times2(a2 ^ a3);
        col[3] ^= all ^ times2(a3 ^ a0);
    }
}

void sfx_aes_encrypt(const struct sfx_aes* aes, const uint8_t in[16], uint8_t out[16]) {
    uint8_t state[16];
    // Working on a copy lets in and out be the same block.
    memcpy(state, in, 16);
    add_round_key(state, aes->round_keys);
    for (int round = 1; round <= aes->rounds; ++round) {
        sub_bytes_shift_rows(state);
        if (round != aes->rounds)
            mix_columns(state);
        add_round_key(state, aes->round_keys + 4 * round);
    }
    memcpy(out, state, 16);
}
