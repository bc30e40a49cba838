/*
 * Turns bytes into Base64 text and back, in buffers the caller supplies. Encoding packs three
 * bytes into a 24-bit group and cuts it into four 6-bit alphabet positions; decoding collects four
 * positions and rebuilds the bytes. Base64_DecodedLength reckons the size without decoding.
 */
#include "datafile/base64.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet position of c, or -1 for "=" and every character outside the alphabet.
int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// "Ma" gives the group 0x4D6100, positions 19, 22, 4 and a pad: "TWE=". Length 0 writes only the
// terminating zero.
char* Base64_Encode(const uint8_t* data, int32_t length, char* out) {
    for (int32_t i = 0; i < length; i += 3) {
        int32_t count = length - i < 3 ? length - i : 3;
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (count > 1) group |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (count > 2) group |= data[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = count > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = count > 2 ? kAlphabet[group & 63] : '=';
    }
    *out = '\0';
    return out;
}

void Base64_Decode(const char* text, int32_t size, uint8_t* out, bool terminate) {
    // With terminate and size 0 this is -1: nothing is stored, and no zero is written either.
    int32_t room = terminate ? size - 1 : size;
    int32_t stored = 0;
    auto store = [&](uint8_t byte) {
        if (stored < room) out[stored++] = byte;
    };
    int indices[4];
    int collected = 0;
    // n characters carry 6n bits, hence n - 1 whole bytes: "TQ" has 12 bits and keeps one, a lone
    // character keeps none. Missing positions count as 0.
    auto flush = [&](int keep) {
        for (int k = collected; k < 4; ++k) indices[k] = 0;
        uint8_t bytes[3] = {
            static_cast<uint8_t>(indices[0] * 4 + (indices[1] / 16) % 4),
            static_cast<uint8_t>((indices[1] * 16) % 256 + (indices[2] / 4) % 16),
            static_cast<uint8_t>((indices[2] * 64) % 256 + indices[3]),
        };
        for (int k = 0; k < keep; ++k) store(bytes[k]);
        collected = 0;
    };
    for (const char* p = text; *p != '\0'; ++p) {
        int index = AlphabetIndex(*p);
        if (index < 0) break;
        indices[collected++] = index;
        if (collected == 4) flush(3);
    }
    if (collected > 0) flush(collected - 1);
    if (terminate && size > 0) out[stored] = 0;
}

int32_t Base64_DecodedLength(const char* text) {
    size_t n = std::strlen(text);
    if (n == 0) return 0;
    size_t groups = (n + 3) / 4;
    size_t last = 4 * (groups - 1);
    int32_t tail = 0;
    // The last group's first character alone gives no byte, so counting starts after it:
    // "TWFuTQ==" gives 3 + 1 = 4. Earlier groups count as full unchecked.
    for (size_t i = last + 1; i < n && AlphabetIndex(text[i]) >= 0; ++i) ++tail;
    return static_cast<int32_t>(3 * (groups - 1)) + tail;
}
