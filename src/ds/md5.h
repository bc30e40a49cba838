// MD5 message digest (RFC 1321). Callers print the 16 digest bytes as 32 lower-case hex digits.
#pragma once

#include <cstddef>
#include <cstdint>

struct MD5 {
    uint32_t count[2];  // message length in bits: low word, high word
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16];  // filled by MD5_Final
};

void MD5_Init(MD5& context);
void MD5_Update(MD5& context, const void* bytes, size_t length);
void MD5_Final(MD5& context);
