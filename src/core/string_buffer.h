// A growable text in memory-manager memory, and appending values to it in their text form.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

struct StringBuffer {
    char* data;
    int32_t capacity;  // bytes
    int32_t used;      // bytes, without the terminator
};

// Makes room for n more bytes plus a terminator and returns data + used; the caller advances used.
char* StringBuffer_Reserve(StringBuffer* buffer, int32_t n);

namespace StringBuilder {
// Appends a NUL-terminated text (null appends nothing).
void Append(StringBuffer* builder, const char* text);
}  // namespace StringBuilder

// Appends the text form of v; an undefined value raises "unable to add undefined to a string".
void StringBuilder_AppendValue(StringBuffer* builder, const TaggedValue* v);
