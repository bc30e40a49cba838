/*
 * Hashes bytes and texts, builds new 8-bit texts from values and wide texts, rewrites old line
 * breaks, and does small sums for sizes, ellipses and buffers. The routines stand alone, except
 * that the text hash runs the byte hash. Ownership differs: new texts come from the memory manager
 * and must go back to it, while a byte buffer's block comes from malloc and is freed with free.
 */
#include "core/runner_utility.h"

#include <cstdlib>
#include <cstring>

#include "core/memory_manager.h"
#include "core/runner_globals.h"
#include "core/utf8.h"
#include "core/value_conversion.h"

uint32_t Hash_Murmur3(const void* bytes, int32_t length, uint32_t seed) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    constexpr uint32_t c1 = 0xcc9e2d51;
    constexpr uint32_t c2 = 0x1b873593;
    auto rotl = [](uint32_t x, int r) { return (x << r) | (x >> (32 - r)); };
    uint32_t h = seed;
    int32_t blocks = length / 4;
    for (int32_t i = 0; i < blocks; ++i) {
        uint32_t k;
        // Copied rather than read through a pointer cast, because the bytes may start at any
        // alignment.
        memcpy(&k, data + i * 4, 4);
        k *= c1;
        k = rotl(k, 15);
        k *= c2;
        h ^= k;
        h = rotl(h, 13);
        h = h * 5 + 0xe6546b64;
    }
    const uint8_t* tail = data + blocks * 4;
    uint32_t k = 0;
    // The one to three bytes left after the whole blocks are gathered low byte first. With length
    // 7, one block is mixed and bytes 4 to 6 arrive here as case 3.
    switch (length & 3) {
        case 3: k ^= static_cast<uint32_t>(tail[2]) << 16; [[fallthrough]];
        case 2: k ^= static_cast<uint32_t>(tail[1]) << 8; [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = rotl(k, 15);
            k *= c2;
            h ^= k;
    }
    h ^= static_cast<uint32_t>(length);
    h ^= h >> 16;
    h *= 0x85ebca6b;
    h ^= h >> 13;
    h *= 0xc2b2ae35;
    h ^= h >> 16;
    return h;
}

uint32_t Hash_String(const char* text) { return Hash_Murmur3(text, static_cast<int32_t>(strlen(text)), 0); }

char* Value_ToNewText(const TaggedValue* value, int32_t initialSize, char** out) {
    // At least one byte, since the terminator is written before the conversion starts.
    int32_t capacity = initialSize > 0 ? initialSize : 1;
    char* buffer = static_cast<char*>(MemAlloc(static_cast<uint32_t>(capacity), false));
    buffer[0] = '\0';
    char* writePos = buffer;
    // The conversion is given the addresses of all three variables, so it may replace the block as
    // the text grows; only their values after the call count.
    Value_ToString(&writePos, &buffer, &capacity, value);
    buffer = static_cast<char*>(MemRealloc(buffer, static_cast<uint32_t>(writePos - buffer) + 1));
    *out = buffer;
    return buffer;
}

int32_t Text_HashToNewline(char* text) {
    if (runner::ConsoleFoldLineEnds) return Utf8_Length(text);
    const char* read = text;
    char* write = text;
    int32_t count = 0;
    while (*read != '\0') {
        if (*read == '#') {
            if (write > text && write[-1] == '\\') {
                // The backslash was already copied and counted, so overwriting it leaves the count
                // alone: "a\#b" becomes "a#b", 3 characters.
                write[-1] = '#';
            } else {
                *write++ = '\n';
                ++count;
            }
            ++read;
            continue;
        }
        // Copy one whole UTF-8 character.
        const char* start = read;
        Utf8_Decode(&read);
        while (start < read) *write++ = *start++;
        ++count;
    }
    *write = '\0';
    return count;
}

uint32_t NextPowerOfTwo(uint32_t n) {
    if (n == 0) return 0;
    uint32_t p = 1;
    while (p < n && p != 0x80000000u) p <<= 1;
    // The loop also stops at 0x80000000, where another shift would give 0 and never end. A larger
    // n therefore answers 0.
    return p < n ? 0 : p;
}

char* String_FromWide(const char16_t* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    char* out = static_cast<char*>(MemAlloc(static_cast<uint32_t>(length + 1), false));
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    out[length] = '\0';
    return out;
}

bool Ellipse_ContainsPoint(const EllipseRect& r, int32_t x, int32_t y) {
    int32_t cx = (r.left + r.right) / 2;
    int32_t rx = (r.right - r.left) / 2;
    int32_t cy = (r.top + r.bottom) / 2;
    int32_t ry = (r.bottom - r.top) / 2;
    // A width or height below 2 gives a radius of 0; the division then yields infinity or NaN, the
    // comparison fails, and no point is inside.
    double dx = static_cast<double>(x - cx) / rx;
    double dy = static_cast<double>(y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

void ByteBuffer_Grow(ByteBuffer* buffer, int32_t n) {
    // Worked in 64 bits so that the tripling cannot overflow. An empty buffer asked for 10 gets
    // 15; a full one of 15 asked for 1 more gets 22.
    int64_t capacity = (buffer->capacity != 0 ? buffer->capacity : n) * int64_t{3} / 2;
    if (capacity < int64_t{buffer->used} + n) capacity = (int64_t{buffer->used} + n) * 3 / 2;
    auto* data = static_cast<uint8_t*>(malloc(static_cast<size_t>(capacity)));
    if (data == nullptr) Memory_OutOfMemory(static_cast<size_t>(capacity));
    // The whole old block is copied, and the used count is left for the caller to advance.
    if (buffer->data != nullptr) memcpy(data, buffer->data, static_cast<size_t>(buffer->capacity));
    free(buffer->data);
    buffer->data = data;
    buffer->capacity = static_cast<int32_t>(capacity);
}
