// Base64 with the standard alphabet, "=" padding and no line breaks.
#pragma once

#include <cstdint>

// Writes 4 * ceil(length / 3) characters and a terminating zero to out (which has room for them); answers the
// address of that zero.
char* Base64_Encode(const uint8_t* data, int32_t length, char* out);

// Decodes text up to its end, its first "=" or its first character outside the alphabet into at most size bytes,
// or, with terminate set, at most size - 1 bytes followed by a zero byte. Bytes that do not fit are dropped.
void Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate);

// The number of bytes Base64_Decode produces from text, reckoned from its length and its last group.
int32_t Base64_DecodedLength(const char* text);
