// Small routines of the runner's support layer that several subsystems call.
#pragma once

#include <cstdint>

struct TaggedValue;

// MurmurHash3, 32-bit x86 variant, bytes taken unsigned.
uint32_t Hash_Murmur3(const void* bytes, int32_t length, uint32_t seed);
// Hash_Murmur3 of the text's bytes (without the terminator), seed 0: the key hash of the name maps.
uint32_t Hash_String(const char* text);

// A new memory-manager text holding the value's text form, built from a block of initialSize bytes; also stored
// in *out.
char* Value_ToNewText(const TaggedValue* value, int32_t initialSize, char** out);

// The legacy line breaks of older game data, in place: '#' becomes a line feed, "\#" a '#'. Newer data
// (ConsoleFoldLineEnds, the header's format flag) is left alone. Answers the number of characters.
int32_t Text_HashToNewline(char* text);

// The smallest power of two not below n; 0 for 0.
uint32_t NextPowerOfTwo(uint32_t n);

// A new memory-manager 8-bit text keeping the low byte of each UTF-16 code unit.
char* String_FromWide(const char16_t* text);

struct EllipseRect {
    int32_t left, top, right, bottom;
};
// True when (x, y) lies inside the ellipse inscribed in the rectangle.
bool Ellipse_ContainsPoint(const EllipseRect& r, int32_t x, int32_t y);

// A {data, capacity, used} byte buffer on the C heap.
struct ByteBuffer {
    uint8_t* data;
    int32_t capacity;
    int32_t used;
};
// Grows the buffer for n more bytes: capacity × 3 / 2 (n when empty), or (used + n) × 3 / 2 when that is more.
void ByteBuffer_Grow(ByteBuffer* buffer, int32_t n);
