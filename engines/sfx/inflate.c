/*
 * Decompresses one raw deflate stream using a single heap-allocated state. Input is pulled into a
 * 16 KiB buffer and consumed bit by bit, lowest bit first. Output goes into a 32 KiB window that
 * is handed to `write` each time it fills and once more at the end. `run` reads block headers
 * until the last-block bit, rebuilding the two Huffman tables for each compressed block. Any error
 * in any helper longjmps back to `sfx_inflate`, which frees the state and returns the code, so no
 * helper returns a failure itself.
 */
#include "inflate.h"

#include <setjmp.h>
#include <stdlib.h>
#include <string.h>

// The window holds 32768 bytes, the largest distance a deflate code can give, so a back reference
// always lands inside it; 15 is the longest code length deflate allows.
enum { kWindowSize = 32768, kInputSize = 16384, kMaxBits = 15 };

// A canonical Huffman code: how many codes have each length, and the symbols in code order.
struct huffman {
    // count[0] counts unused symbols and is never read by decode, which starts at length 1.
    uint16_t count[kMaxBits + 1];
    // 288 fits the largest alphabet, the fixed literal/length code.
    uint16_t symbol[288];
};

struct inflater {
    sfx_read_fn read;
    void* read_context;
    sfx_write_fn write;
    void* write_context;
    // Set by setjmp in sfx_inflate; every fail lands here.
    jmp_buf failed;

    uint8_t input[kInputSize];
    size_t input_size, input_used;
    // Bits fetched but not yet used, lowest first; take_bits leaves fewer than 8 here, all from
    // the current byte.
    uint32_t bits;
    int bit_count;

    uint8_t window[kWindowSize];
    size_t window_used;
    uint64_t produced; // bytes so far, so that a distance cannot reach before the start

    struct huffman lengths, distances;
};

// Never returns. Every result passed is non-zero, so it cannot be mistaken for the first return of
// setjmp.
static void fail(struct inflater* s, enum sfx_inflate_result result) {
    longjmp(s->failed, (int)result);
}

// Refills only once the buffer is used up; a read returning 0 while more input is needed means the
// stream was cut short.
static uint8_t next_byte(struct inflater* s) {
    if (s->input_used == s->input_size) {
        s->input_size = s->read(s->read_context, s->input, sizeof s->input);
        s->input_used = 0;
        if (s->input_size == 0)
            fail(s, SFX_INFLATE_TRUNCATED);
    }
    return s->input[s->input_used++];
}

// Adds whole bytes above the held bits until `need` are present, returns the low `need` bits and
// keeps the rest. For example, with 3 bits held and need 5, one byte B is read, value = held | B
// << 3, the low 5 bits are returned and 6 bits stay. need 0 gives a mask of 0 and returns 0, which
// the zero extra-bit entries rely on.
static unsigned take_bits(struct inflater* s, int need) {
    uint32_t value = s->bits;
    while (s->bit_count < need) {
        value |= (uint32_t)next_byte(s) << s->bit_count;
        s->bit_count += 8;
    }
    s->bits = value >> need;
    s->bit_count -= need;
    return (unsigned)(value & ((1u << need) - 1));
}

// Resets only the fill position; the bytes stay in the window so later back references can still
// reach them.
static void flush_window(struct inflater* s) {
    if (s->window_used > 0 && s->write(s->write_context, s->window, s->window_used) != 0)
        fail(s, SFX_INFLATE_STOPPED);
    s->window_used = 0;
}

static void put_byte(struct inflater* s, uint8_t byte) {
    s->window[s->window_used++] = byte;
    ++s->produced;
    if (s->window_used == kWindowSize)
        flush_window(s);
}

// The window is written out whenever it fills, so a back reference wraps around its end.
static void copy_back(struct inflater* s, unsigned distance, unsigned length) {
    // Refuses a distance that reaches before the first byte produced. Otherwise the source may be
    // in data already flushed: with window_used 10 and distance 20, from = 32758, which wraps into
    // the previous window contents. Each byte is put before the next is read, so an overlapping
    // copy with distance 1 and length 5 repeats the last byte five times.
    if (distance > s->produced)
        fail(s, SFX_INFLATE_INVALID);
    size_t from = (s->window_used + kWindowSize - distance) % kWindowSize;
    while (length-- > 0) {
        put_byte(s, s->window[from]);
        from = (from + 1) % kWindowSize;
    }
}

// Over-subscribed sets of lengths are refused; incomplete ones are allowed (a single distance
// code is legal) and fail only when a missing code is met.
static void build_huffman(struct inflater* s, struct huffman* h, const uint8_t* lengths,
                          unsigned n) {
    // offsets[len] is where the symbols of that length begin in `symbol`, so symbols end up sorted
    // by length and then by value, as canonical codes need.
    uint16_t offsets[kMaxBits + 1];
    memset(h->count, 0, sizeof h->count);
    for (unsigned i = 0; i < n; ++i)
        ++h->count[lengths[i]];
    // `left` is how many codes of the current length are still free; it doubles per length.
    // Lengths {1,1,1} give 2 - 3 = -1 at length 1 and are refused.
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        left = left * 2 - h->count[len];
        if (left < 0)
            fail(s, SFX_INFLATE_INVALID);
    }
    offsets[1] = 0;
    for (int len = 1; len < kMaxBits; ++len)
        offsets[len + 1] = (uint16_t)(offsets[len] + h->count[len]);
    for (unsigned i = 0; i < n; ++i) {
        if (lengths[i] != 0)
            h->symbol[offsets[lengths[i]]++] = (uint16_t)i;
    }
}

// Reads one bit at a time, first bit as the most significant. `first` is the first code of the
// current length and `index` the position of its symbols. A code is found when it falls within the
// `count` codes of that length. After 15 bits with no match, the code is not in the table.
static unsigned decode(struct inflater* s, const struct huffman* h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        code |= (int)take_bits(s, 1);
        const int count = h->count[len];
        if (code - first < count)
            return h->symbol[index + code - first];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    fail(s, SFX_INFLATE_INVALID);
    return 0;
}

static void stored_block(struct inflater* s) {
    // Held bits are always fewer than 8 and come from the current byte, so dropping them moves to
    // the next byte boundary.
    s->bits = 0;
    s->bit_count = 0; // to the byte boundary
    const unsigned length = take_bits(s, 16);
    const unsigned complement = take_bits(s, 16);
    // The second 16-bit field must be the ones' complement of the length.
    if ((length ^ 0xFFFFu) != complement)
        fail(s, SFX_INFLATE_INVALID);
    // Stored bytes come straight from the byte stream, bypassing the bit buffer.
    for (unsigned i = 0; i < length; ++i)
        put_byte(s, next_byte(s));
}

static void compressed_block(struct inflater* s) {
    static const uint16_t length_base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint16_t distance_base[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
        const unsigned symbol = decode(s, &s->lengths);
        if (symbol < 256) {
            put_byte(s, (uint8_t)symbol);
            continue;
        }
        if (symbol == 256)
            return;
        // Length symbols start at 257. For example, 266 gives l = 9: base 13 plus 1 extra bit, so
        // 13 or 14. Symbol 285 gives 258 with no extra bits. Symbols 286 and 287 exist in the
        // fixed code but have no length.
        const unsigned l = symbol - 257;
        if (l >= 29)
            fail(s, SFX_INFLATE_INVALID);
        const unsigned length = length_base[l] + take_bits(s, length_extra[l]);
        const unsigned d = decode(s, &s->distances);
        if (d >= 30)
            fail(s, SFX_INFLATE_INVALID);
        copy_back(s, distance_base[d] + take_bits(s, distance_extra[d]), length);
    }
}

// Fixed code lengths as deflate defines them, built again for every fixed block.
static void fixed_codes(struct inflater* s) {
    uint8_t lengths[288];
    unsigned i = 0;
    for (; i < 144; ++i)
        lengths[i] = 8;
    for (; i < 256; ++i)
        lengths[i] = 9;
    for (; i < 280; ++i)
        lengths[i] = 7;
    for (; i < 288; ++i)
        lengths[i] = 8;
    build_huffman(s, &s->lengths, lengths, 288);
    for (i = 0; i < 30; ++i)
        lengths[i] = 5;
    build_huffman(s, &s->distances, lengths, 30);
}

static void dynamic_codes(struct inflater* s) {
    static const uint8_t order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                      11, 4,  12, 3, 13, 2, 14, 1, 15};
    // The counts of literal/length codes, distance codes and code-length codes, in that order.
    const unsigned literal_count = take_bits(s, 5) + 257;
    const unsigned distance_count = take_bits(s, 5) + 1;
    const unsigned length_code_count = take_bits(s, 4) + 4;
    if (literal_count > 286 || distance_count > 30)
        fail(s, SFX_INFLATE_INVALID);
    uint8_t lengths[286 + 30];
    // Code-length codes absent from the header keep length 0.
    memset(lengths, 0, 19);
    for (unsigned i = 0; i < length_code_count; ++i)
        lengths[order[i]] = (uint8_t)take_bits(s, 3);
    struct huffman* length_code = &s->lengths; // reused: built again below
    build_huffman(s, length_code, lengths, 19);

    const unsigned total = literal_count + distance_count;
    unsigned i = 0;
    // One run of lengths covers literals and distances together, so a repeat may cross from the
    // literal lengths into the distance lengths.
    while (i < total) {
        const unsigned symbol = decode(s, length_code);
        if (symbol < 16) {
            lengths[i++] = (uint8_t)symbol;
            continue;
        }
        uint8_t repeated = 0;
        unsigned times;
        // 16 repeats the previous length 3–6 times and needs a previous one. 17 repeats zero 3–10
        // times, and 18 repeats zero 11–138 times.
        if (symbol == 16) {
            if (i == 0)
                fail(s, SFX_INFLATE_INVALID);
            repeated = lengths[i - 1];
            times = 3 + take_bits(s, 2);
        } else if (symbol == 17) {
            times = 3 + take_bits(s, 3);
        } else {
            times = 11 + take_bits(s, 7);
        }
        if (i + times > total)
            fail(s, SFX_INFLATE_INVALID);
        while (times-- > 0)
            lengths[i++] = repeated;
    }
    // Without a code for symbol 256, the block could never end.
    if (lengths[256] == 0) // no end-of-block code
        fail(s, SFX_INFLATE_INVALID);
    build_huffman(s, &s->lengths, lengths, literal_count);
    build_huffman(s, &s->distances, lengths + literal_count, distance_count);
}

static void run(struct inflater* s) {
    unsigned last;
    do {
        // Each block header is one last-block bit, then a two-bit type; type 3 is reserved.
        last = take_bits(s, 1);
        switch (take_bits(s, 2)) {
        case 0:
            stored_block(s);
            break;
        case 1:
            fixed_codes(s);
            compressed_block(s);
            break;
        case 2:
            dynamic_codes(s);
            compressed_block(s);
            break;
        default:
            fail(s, SFX_INFLATE_INVALID);
        }
    } while (!last);
    // Writes whatever the window holds after the last block.
    flush_window(s);
}

enum sfx_inflate_result sfx_inflate(sfx_read_fn read, void* read_context, sfx_write_fn write,
                                    void* write_context) {
    // calloc zeroes input_size and input_used, so the first next_byte reads from `read`.
    struct inflater* s = calloc(1, sizeof *s);
    if (!s)
        return SFX_INFLATE_NO_MEMORY;
    s->read = read;
    s->read_context = read_context;
    s->write = write;
    s->write_context = write_context;
    enum sfx_inflate_result result = SFX_INFLATE_OK;
    const int failure = setjmp(s->failed);
    if (failure == 0)
        run(s);
    else
        result = (enum sfx_inflate_result)failure;
    free(s);
    return result;
}
