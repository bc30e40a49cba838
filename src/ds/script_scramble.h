// The one rule by which the script data of a file without code records is scrambled: a byte b is stored as
// permutation[b] of the script's key. From the identity, (key & 0x1FF) + 512 swaps of neighbouring entries: each
// step advances a 32-bit linear congruential state (state * 1103515245 + 12345, the first state being the key) and
// swaps entries p and p + 1 for p = (state >> 16) % 255. The data-file writer scrambles with it and
// CStream::Substitute undoes it, so both include this header.
#pragma once

#include <cstdint>
#include <utility>

inline void CStream_BuildPermutation(uint32_t key, uint8_t permutation[256]) {
    for (int i = 0; i < 256; ++i) permutation[i] = static_cast<uint8_t>(i);
    const uint32_t swaps = (key & 0x1FF) + 512;
    uint32_t state = key;
    for (uint32_t n = 0; n < swaps; ++n) {
        state = state * 1103515245u + 12345u;
        const uint32_t p = (state >> 16) % 255;
        std::swap(permutation[p], permutation[p + 1]);
    }
}
