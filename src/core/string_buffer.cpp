/*
 * Grows a text block on demand and appends to it. Each append reserves room, copies the text with
 * its terminator, then advances used past the text alone, so the next append overwrites the old
 * terminator. When a reservation fails, the buffer's fields stay unchanged and nothing is
 * appended.
 */
#include "core/string_buffer.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/value_conversion.h"

char* StringBuffer_Reserve(StringBuffer* buffer, int32_t n) {
    if (n <= buffer->capacity - buffer->used - 1) return buffer->data + buffer->used;
    // Computed in 64 bits so the growth cannot wrap before the range check. Capacity 100 would
    // grow to 150, but with 90 bytes used and n 200 the need is 290, so 435 is requested.
    int64_t capacity = static_cast<int64_t>(buffer->capacity != 0 ? buffer->capacity : n) * 3 / 2;
    int64_t needed = static_cast<int64_t>(n) + buffer->used;
    if (capacity < needed) capacity = needed * 3 / 2;
    if (capacity > INT32_MAX) {
        Error_Raise("Memory allocation failed: Attempting to allocate %llu bytes",
                    static_cast<unsigned long long>(capacity));
        return nullptr;
    }
    char* data = static_cast<char*>(MemRealloc(buffer->data, static_cast<uint32_t>(capacity)));
    if (data == nullptr) return nullptr;
    buffer->data = data;
    buffer->capacity = static_cast<int32_t>(capacity);
    return data + buffer->used;
}

namespace StringBuilder {

void Append(StringBuffer* builder, const char* text) {
    if (text == nullptr) return;
    size_t length = std::strlen(text);
    char* at = StringBuffer_Reserve(builder, static_cast<int32_t>(length + 1));
    if (at == nullptr) return;
    std::memcpy(at, text, length + 1);
    builder->used += static_cast<int32_t>(length);
}

}  // namespace StringBuilder

void StringBuilder_AppendValue(StringBuffer* builder, const TaggedValue* v) {
    if ((v->kind & VALUE_KIND_MASK) == VALUE_UNDEFINED) {
        Error_Raise("unable to add undefined to a string");
        return;
    }
    int32_t capacity = 256;
    char* text = static_cast<char*>(MemAlloc(static_cast<uint32_t>(capacity), false));
    if (text == nullptr) return;
    text[0] = '\0';
    char* end = text;
    Value_ToString(&end, &text, &capacity, v);
    // The conversion receives the addresses of text and end, so both can change; the length and
    // the final free use their current values.
    int32_t length = static_cast<int32_t>(end - text);
    char* at = StringBuffer_Reserve(builder, length + 1);
    if (at != nullptr) {
        std::memcpy(at, text, static_cast<size_t>(length) + 1);
        builder->used += length;
    }
    MemoryManager::Free(text);
}
