// SHA-1 message digest (RFC 3174). The digest is the five state words, printed "%08x" each (big-endian text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SHA1 {
    uint32_t state[5];
    uint32_t lengthLow;  // message length in bits
    uint32_t lengthHigh;
    int32_t blockIndex;
    uint8_t block[64];
    bool computed;
    bool corrupted;
};

void SHA1_Init(SHA1& context);
// Adding after the digest was computed, or past a 2^64-bit message, marks the context corrupted.
void SHA1_Update(SHA1& context, const void* bytes, size_t length);
// Pads and computes the digest once; false for a corrupted context.
bool SHA1_Final(SHA1& context);
// The digest of a computed context as 40 lowercase hexadecimal digits, eight per state word.
std::string SHA1_HexText(const SHA1& context);
