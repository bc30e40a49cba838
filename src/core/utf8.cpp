/*
 * Walks, compares, searches and rebuilds NUL-terminated UTF-8 texts. Stepping and decoding both
 * take a character's length from SequenceLength, so positions found by one agree with the other.
 * Positions and counts are in characters, and CharacterAt turns them into byte pointers before
 * anything is copied. The functions that take an owned text build the new block first, then free
 * the old one and store the result in its place.
 */
#include "core/utf8.h"

#include <cstring>
#include <cwctype>

#include "core/memory_manager.h"
#include "core/shared_string.h"
#include "core/string_buffer.h"
#include "core/value_conversion.h"

namespace {

// U+FFFD, the Unicode replacement character.
constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Bytes of the character that starts with lead, by the lead byte alone.
int32_t SequenceLength(uint8_t lead) {
    // Examples: 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. Stray continuation bytes are not
    // singled out: 0x85 gives 2 and 0xA5 gives 3, by bit 0x20.
    if (lead < 0x80) return 1;
    if ((lead & 0xF8) == 0xF0) return 4;
    return (lead & 0x20) != 0 ? 3 : 2;
}

// Steps over one character without going past the terminator.
const char* NextCharacter(const char* p) {
    // The first byte is stepped over even when it is the terminator, so callers must test for the
    // end of the text before calling.
    int32_t length = SequenceLength(static_cast<uint8_t>(*p));
    for (int32_t n = 0; n < length; ++n) {
        if (n > 0 && *p == '\0') break;
        ++p;
    }
    return p;
}

// The byte position of the 0-based character index, or the terminator when the text is shorter.
const char* CharacterAt(const char* text, int32_t index) {
    while (index-- > 0 && *text != '\0') text = NextCharacter(text);
    return text;
}

}  // namespace

uint32_t Utf8_Decode(const char** text) {
    const auto* p = reinterpret_cast<const uint8_t*>(*text);
    uint8_t lead = p[0];
    int32_t length = SequenceLength(lead);
    uint32_t c;
    // Strips the length bits from the lead byte and keeps its payload: 0xE2 leaves 0x02.
    switch (length) {
        case 1: c = lead; break;
        case 2: c = lead & 0x1F; break;
        case 3: c = lead & 0x0F; break;
        default: c = lead & 0x07; break;
    }
    for (int32_t n = 1; n < length; ++n) {
        // Each byte is tested before it is used, so a cut character never leads to a read beyond
        // the terminator.
        if (p[n] == 0) {
            *text = reinterpret_cast<const char*>(p + n);
            return kReplacementCharacter;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        c = (c << 6) | (p[n] & 0x3F);
    }
    *text = reinterpret_cast<const char*>(p + length);
    return c;
}

uint32_t Utf8_DecodeAt(const char* text) {
    if (text == nullptr) return 0;
    // Only the local copy of the pointer advances, so the caller's stays where it was.
    return Utf8_Decode(&text);
}

// The buffer needs room for up to four bytes. The range picks the length: 0x7FF still fits in two
// bytes, while 0x800 becomes E0 A0 80.
void Utf8_Encode(char** out, uint32_t c) {
    auto* p = reinterpret_cast<uint8_t*>(*out);
    if (c < 0x80) {
        *p++ = static_cast<uint8_t>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<uint8_t>(0xC0 | (c >> 6));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<uint8_t>(0xE0 | (c >> 12));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<uint8_t>(0xF0 | ((c >> 18) & 0x07));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<uint8_t>(0x80 | (c & 0x3F));
    }
    *out = reinterpret_cast<char*>(p);
}

int32_t Utf8_Length(const char* text) {
    int32_t count = 0;
    while (*text != '\0') {
        text = NextCharacter(text);
        ++count;
    }
    return count;
}

int32_t Utf8_CompareN(const char* a, const char* b, int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        // Utf8_Decode would step over the terminator, so a text that has ended is held there and
        // counts as 0 from then on.
        uint32_t ca = *a != '\0' ? Utf8_Decode(&a) : 0;
        uint32_t cb = *b != '\0' ? Utf8_Decode(&b) : 0;
        // The unsigned difference wraps and the cast brings back the sign: 'c' against 'd' gives
        // -1.
        if (ca != cb) return static_cast<int32_t>(ca - cb);
        // The characters are equal here, so 0 means that both texts have ended.
        if (ca == 0) break;
    }
    return 0;
}

int32_t Utf8_CompareNoCase(const char* a, const char* b) {
    while (*a != '\0' && *b != '\0') {
        uint32_t ca = Utf8_DecodeAt(a);
        uint32_t cb = Utf8_DecodeAt(b);
        if (std::towlower(static_cast<wint_t>(ca)) != std::towlower(static_cast<wint_t>(cb)))
            return static_cast<int32_t>(ca - cb);
        a = NextCharacter(a);
        b = NextCharacter(b);
    }
    // At least one text has ended here and decodes as 0, so the longer text compares greater:
    // "abc" against "ab" gives 'c', 99.
    return static_cast<int32_t>(Utf8_DecodeAt(a) - Utf8_DecodeAt(b));
}

const char* Utf8_FindSubstring(const char* text, const char* needle) {
    // An empty needle has length 0 and compares equal at once, so it matches at the start of a
    // non-empty text. String_Pos returns -1 for it instead.
    int32_t needleLength = Utf8_Length(needle);
    for (const char* p = text; *p != '\0'; p = NextCharacter(p)) {
        if (Utf8_CompareN(p, needle, needleLength) == 0) return p;
    }
    return nullptr;
}

const char* Utf8_FindLastOfEither(const char* text, char c1, char c2) {
    const char* p = text + std::strlen(text);
    // Goes backwards from the end, skipping continuation bytes (10xxxxxx) to reach a lead byte
    // before decoding.
    while (p > text) {
        --p;
        while (p > text && (static_cast<uint8_t>(*p) & 0xC0) == 0x80) --p;
        auto c = static_cast<int32_t>(Utf8_DecodeAt(p));
        // As signed chars, bytes from 0x80 up are negative and equal no code point, so only ASCII
        // characters can be found.
        if (c == static_cast<signed char>(c1) || c == static_cast<signed char>(c2)) return p;
    }
    return nullptr;
}

int32_t String_Pos(const char* needle, const char* text) {
    if (needle == nullptr || text == nullptr || *needle == '\0' || *text == '\0') return -1;
    int32_t needleLength = Utf8_Length(needle);
    int32_t index = 0;
    // p moves by bytes and index by characters, so "b" after a two-byte character is at 1.
    for (const char* p = text; *p != '\0'; p = NextCharacter(p), ++index) {
        if (Utf8_CompareN(p, needle, needleLength) == 0) return index;
    }
    return -1;
}

void Utf8_Substring(char** out, const char* text, int32_t start, int32_t count) {
    // Negative values count as 0. CharacterAt stops at the terminator, so start 5 in "abc" copies
    // nothing and gives an empty text.
    const char* from = CharacterAt(text, start < 0 ? 0 : start);
    const char* to = CharacterAt(from, count < 0 ? 0 : count);
    size_t length = static_cast<size_t>(to - from);
    char* result = value_detail::AllocText(length);
    if (result != nullptr) std::memcpy(result, from, length);
    // Freed only after the copy, so text may point into the old *out.
    MemoryManager::Free(*out);
    *out = result;
}

void String_Append(char** owned, const char* text) {
    // Joined before the old block is freed, so text may lie inside *owned.
    char* joined = String_Concat(*owned, text);
    MemoryManager::Free(*owned);
    *owned = joined;
}

void String_Replace(char** out, const char* text, const char* substring, const char* replacement, bool all) {
    if (text == nullptr) return;
    StringBuffer result{};
    int32_t substringLength = Utf8_Length(substring != nullptr ? substring : "");
    const char* tail = text;
    while (*tail != '\0') {
        // A null or empty substring gives -1 straight away, so the loop ends and the text is
        // copied unchanged.
        int32_t at = String_Pos(substring, tail);
        if (at < 0) break;
        const char* match = CharacterAt(tail, at);
        // One byte more than the piece before the match, for the terminator written below.
        char* dest = StringBuffer_Reserve(&result, static_cast<int32_t>(match - tail) + 1);
        if (dest == nullptr) break;
        std::memcpy(dest, tail, static_cast<size_t>(match - tail));
        result.used += static_cast<int32_t>(match - tail);
        result.data[result.used] = '\0';
        StringBuilder::Append(&result, replacement);
        // The search goes on after the match in the source text, never in the replacement, so
        // turning "a" into "aa" in "aaa" ends with six letters.
        tail = CharacterAt(match, substringLength);
        if (!all) break;
    }
    // Adds what follows the last replacement, or the whole text when nothing matched.
    StringBuilder::Append(&result, tail);
    MemoryManager::Free(*out);
    *out = result.data != nullptr ? result.data : String_Dup(text);
}

char* String_Format(const TaggedValue* v) {
    int32_t capacity = 256;
    char* text = static_cast<char*>(MemAlloc(static_cast<uint32_t>(capacity), false));
    if (text == nullptr) return nullptr;
    text[0] = '\0';
    char* end = text;
    // The block and its capacity are passed by address so that the call can replace them with a
    // larger one. The length must therefore be taken from end and text after it returns.
    Value_ToString(&end, &text, &capacity, v);
    char* exact = value_detail::AllocText(static_cast<uint64_t>(end - text));
    if (exact != nullptr) std::memcpy(exact, text, static_cast<size_t>(end - text));
    MemoryManager::Free(text);
    return exact;
}
