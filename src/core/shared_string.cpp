/*
 * Copies NUL-terminated text into memory-manager blocks and wraps them in reference-counted
 * records. Copying runs through String_Duplicate to AllocText, which checks the size and writes
 * the terminator; the value setters then attach a record to a value. The last release comes back
 * here to free the text and then its record.
 */
#include "core/shared_string.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/utf8.h"

const char* const String_Empty = "";

namespace value_detail {

char* AllocText(uint64_t length) {
    // The largest accepted length, 2147483646, needs 2147483647 bytes with its terminator, so
    // later casts of a length to int32_t keep its value.
    if (length > static_cast<uint64_t>(kStringMaxLength)) {
        Error_Raise("Memory allocation failed: Attempting to allocate %llu bytes",
                    static_cast<unsigned long long>(length + 1));
        return nullptr;
    }
    char* text = static_cast<char*>(MemAlloc(static_cast<uint32_t>(length + 1), false));
    if (text != nullptr) text[length] = '\0';
    return text;
}

void AdoptText(TaggedValue* v, char* text, int32_t length) {
    // The one reference belongs to v. A null text forces the length to 0, so the two fields agree.
    v->str = new SharedString{text, 1, text != nullptr ? length : 0};
    v->flags = 0;
    v->kind = VALUE_STRING;
}

}  // namespace value_detail

char* String_Duplicate(const char* text, int32_t* length) {
    if (text == nullptr) {
        *length = 0;
        return nullptr;
    }
    size_t n = std::strlen(text);
    char* copy = value_detail::AllocText(n);
    if (copy == nullptr) {
        *length = 0;
        return nullptr;
    }
    std::memcpy(copy, text, n);
    *length = static_cast<int32_t>(n);
    return copy;
}

char* String_Dup(const char* text) {
    int32_t length;
    return String_Duplicate(text, &length);
}

int32_t String_LengthBounded(const char* text, int32_t n) {
    // Looks at no more than n bytes, so text may lack a terminator. A negative n would become a
    // huge size in the cast. The bytes 'a', 'b', 0, 'c' with n 4 give 2.
    const void* end = std::memchr(text, 0, static_cast<size_t>(n));
    return end != nullptr ? static_cast<int32_t>(static_cast<const char*>(end) - text) : n;
}

char* String_Concat(const char* a, const char* b) {
    if (a == nullptr) return String_Dup(b);
    if (b == nullptr) return String_Dup(a);
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    char* text = value_detail::AllocText(la + lb);
    if (text == nullptr) return nullptr;
    std::memcpy(text, a, la);
    std::memcpy(text + la, b, lb);
    return text;
}

void Value_MakeString(TaggedValue* v, const char* text) {
    int32_t length;
    char* copy = String_Duplicate(text, &length);
    v->str = new SharedString{copy, 1, length};
    v->kind = VALUE_STRING;
}

void Value_SetString(TaggedValue* v, const char* text) {
    // Copied before the release: text may be v's own.
    int32_t length;
    char* copy = String_Duplicate(text, &length);
    Value_Release(v);
    value_detail::AdoptText(v, copy, length);
}

void Value_SetStringRecord(TaggedValue* v, SharedString* record) {
    // Counted before the release: v may hold the last reference to this same record, and releasing
    // first would free it.
    if (record != nullptr) ++record->refCount;
    Value_Release(v);
    v->str = record;
    v->flags = 0;
    v->kind = VALUE_STRING;
}

void value_detail::FreeString(SharedString* s) {
    MemoryManager::Free(s->text);
    s->text = nullptr;
    s->length = 0;
    delete s;
}

void SharedString_Destroy(SharedString* s) { SharedString_Release(s); }

void RefString_Create(SharedString* s, const char* text) {
    s->text = String_Duplicate(text, &s->length);
    s->refCount = 1;
}

void String_DeleteUtf8Range(char** text, int32_t position, int32_t count) {
    char* t = *text;
    if (t == nullptr || count <= 0 || position < 1 || position > Utf8_Length(t)) return;
    const char* start = t;
    for (int32_t n = 1; n < position; ++n) Utf8_Decode(&start);
    const char* end = start;
    // Stops at the terminator, so a count past the end removes the rest. For "abcd", position 2
    // and count 2 leave start at 'b' and end at 'd', giving "ad".
    for (int32_t n = 0; n < count && *end != '\0'; ++n) Utf8_Decode(&end);
    // The ranges can overlap, hence memmove; the extra byte brings the terminator along. The block
    // keeps its size.
    std::memmove(const_cast<char*>(start), end, std::strlen(end) + 1);
}
