/*
 * Computes a SHA-1 digest incrementally in a context the caller owns. SHA1_Init must come first;
 * SHA1_Update then gathers input into a 64-byte block and folds each full block into the five
 * state words, and SHA1_Final pads the rest. SHA1_HexText only prints the state words, so its text
 * is the digest only after SHA1_Final has returned true.
 */
#include "ds/sha1.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

void ProcessBlock(SHA1& context) {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        const uint8_t* p = context.block + 4 * t;
        // Bytes are joined most significant first whatever the host's byte order: 61 62 63 80
        // (hex) becomes 0x61626380.
        w[t] = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    }
    for (int t = 16; t < 80; ++t) {
        w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = context.state[0], b = context.state[1], c = context.state[2], d = context.state[3],
             e = context.state[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        uint32_t k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Needs all five old values, so it is computed before the shifts below, which run from e
        // up to a so that none is overwritten before it is copied.
        const uint32_t temp = std::rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = temp;
    }
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
    context.state[4] += e;
    context.blockIndex = 0;
}

}  // namespace

void SHA1_Init(SHA1& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xEFCDAB89;
    context.state[2] = 0x98BADCFE;
    context.state[3] = 0x10325476;
    context.state[4] = 0xC3D2E1F0;
    context.lengthLow = context.lengthHigh = 0;
    context.blockIndex = 0;
    context.computed = false;
    context.corrupted = false;
}

void SHA1_Update(SHA1& context, const void* bytes, size_t length) {
    // Comes before the state check, so an empty addition leaves even a computed context usable.
    if (length == 0) {
        return;
    }
    if (context.computed || context.corrupted) {
        context.corrupted = true;
        return;
    }
    const auto* input = static_cast<const uint8_t*>(bytes);
    const uint64_t before = static_cast<uint64_t>(context.lengthHigh) << 32 | context.lengthLow;
    // The first test keeps the shift by 3 from losing bits, the second keeps the sum within 64
    // bits.
    if (length > (UINT64_MAX >> 3) || (UINT64_MAX - before) < (static_cast<uint64_t>(length) << 3)) {
        context.corrupted = true;
        return;
    }
    const uint64_t after = before + (static_cast<uint64_t>(length) << 3);
    context.lengthLow = static_cast<uint32_t>(after);
    context.lengthHigh = static_cast<uint32_t>(after >> 32);

    while (length > 0) {
        const size_t room = 64 - static_cast<size_t>(context.blockIndex);
        const size_t take = length < room ? length : room;
        std::memcpy(context.block + context.blockIndex, input, take);
        context.blockIndex += static_cast<int32_t>(take);
        input += take;
        length -= take;
        // A full block is consumed at once, so blockIndex is 0 to 63 between calls and SHA1_Final
        // has room for its 0x80 byte.
        if (context.blockIndex == 64) {
            ProcessBlock(context);
        }
    }
}

bool SHA1_Final(SHA1& context) {
    if (context.corrupted) {
        return false;
    }
    if (context.computed) {
        return true;
    }
    context.block[context.blockIndex++] = 0x80;
    // The length needs the last 8 bytes. With 55 bytes pending the index is now 56 and one block
    // suffices; with 56 it is 57, so this block goes out zero-filled and ProcessBlock resets the
    // index to 0 for another.
    if (context.blockIndex > 56) {
        std::memset(context.block + context.blockIndex, 0, 64 - static_cast<size_t>(context.blockIndex));
        ProcessBlock(context);
    }
    std::memset(context.block + context.blockIndex, 0, 56 - static_cast<size_t>(context.blockIndex));
    for (int i = 0; i < 4; ++i) {
        context.block[56 + i] = static_cast<uint8_t>(context.lengthHigh >> (24 - 8 * i));
        context.block[60 + i] = static_cast<uint8_t>(context.lengthLow >> (24 - 8 * i));
    }
    ProcessBlock(context);
    // The message is no longer needed once the digest exists.
    std::memset(context.block, 0, sizeof context.block);
    context.lengthLow = context.lengthHigh = 0;
    context.computed = true;
    return true;
}

std::string SHA1_HexText(const SHA1& context) {
    char text[41];
    // Each call's terminator is overwritten by the next word's first digit; the last one lands in
    // text[40].
    for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", context.state[i]);
    return text;
}
