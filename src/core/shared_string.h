// Reference-counted text: the payload of string values, and the plain text helpers of the runtime.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// The longest text a string holds, in bytes: its length and the terminator's place fit in 32 bits.
constexpr int32_t kStringMaxLength = INT32_MAX - 1;

struct SharedString {
    char* text;  // NUL-terminated, memory-manager memory; may be null (reads as the empty text)
    // Changed only on the main thread (see Value_DeferReleasesOnThisThread), so no lock or atomic is needed.
    int32_t refCount;
    int32_t length;  // bytes without the terminator
};

// Makes v a new string value holding a copy of text (null gives a record with no text). Releases nothing and
// leaves the flags word alone (for fresh values).
void Value_MakeString(TaggedValue* v, const char* text);
// Releases v, clears it, then as Value_MakeString.
void Value_SetString(TaggedValue* v, const char* text);
// Releases v, then makes it a string value sharing record (one more reference).
void Value_SetStringRecord(TaggedValue* v, SharedString* record);
// The text of a string value (null for a null record or any other kind).
inline const char* Value_GetStringText(const TaggedValue* v) {
    return (v->kind & VALUE_KIND_MASK) == VALUE_STRING && v->str != nullptr ? v->str->text : nullptr;
}

namespace value_detail {
void FreeString(SharedString* s);
}  // namespace value_detail

// Drops one reference; the last frees text and record.
inline void SharedString_Release(SharedString* s) {
    if (--s->refCount <= 0) value_detail::FreeString(s);
}
inline void SharedString_Unref(SharedString* s) {
    if (s != nullptr) SharedString_Release(s);
}
// The deleting destructor of a record owned outright: drops one reference and frees at zero.
void SharedString_Destroy(SharedString* s);
// Initialises a record in place: a copy of text, its length, one reference.
void RefString_Create(SharedString* s, const char* text);

// A copy of text in memory-manager memory (null for null); the caller frees it.
char* String_Dup(const char* text);
// The same, giving the length too (0 for null).
char* String_Duplicate(const char* text, int32_t* length);
// Position of the first NUL among the first n bytes, else n.
int32_t String_LengthBounded(const char* text, int32_t n);
// The shared constant empty text.
extern const char* const String_Empty;
// A new memory-manager text of a followed by b; a copy of the other when one is null; null when both are.
char* String_Concat(const char* a, const char* b);
// Removes count characters from the 1-based character position of the UTF-8 text at *text, in place.
void String_DeleteUtf8Range(char** text, int32_t position, int32_t count);

namespace value_detail {
// Makes v (fresh storage) a string value that takes over text, a memory-manager block of length bytes plus NUL.
void AdoptText(TaggedValue* v, char* text, int32_t length);
// A memory-manager block for length bytes plus the terminator; lengths beyond the 32-bit range raise the
// allocation failure and give null.
char* AllocText(uint64_t length);
}  // namespace value_detail
