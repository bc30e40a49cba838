// The one rule by which a skeleton sprite's skeleton text and atlas text are stored in the data file. The stored
// byte is the text byte plus a key byte, modulo 256; the key starts at kSkeletonTextSeed and after each byte
// becomes key x (key + 1), modulo 256. Each of the two texts starts again from the seed. The data-file writer
// scrambles with it and the sprite loader unscrambles with it, so both include this header.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint8_t kSkeletonTextSeed = 0x5B;

// Applies the key sequence to the bytes: +1 adds each key byte (scramble), -1 takes it away (unscramble).
inline void SkeletonText_Apply(uint8_t* bytes, size_t length, int direction) {
    uint8_t key = kSkeletonTextSeed;
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] + direction * key);
        key = static_cast<uint8_t>(key * (key + 1));
    }
}

inline void SkeletonText_Scramble(uint8_t* bytes, size_t length) { SkeletonText_Apply(bytes, length, 1); }
inline void SkeletonText_Unscramble(uint8_t* bytes, size_t length) { SkeletonText_Apply(bytes, length, -1); }
