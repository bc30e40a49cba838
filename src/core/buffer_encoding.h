// A value encoded as the bytes a buffer write stores: the shared step of typed writes, pokes and fills.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

struct BufferEncodedValue {
    uint8_t bytes[8];     // the number's little-endian bytes
    const uint8_t* data;  // bytes, or a text's characters
    int64_t size;         // -1 for an unknown data type
};

// The value converted as the built-in argument accessors convert it (with their error texts): numbers into bytes,
// buffer_string as the text and its terminator, buffer_text as the text alone. A text stays valid while the value
// (or the scratch text of the accessors) does.
BufferEncodedValue Buffer_EncodeValue(int32_t dataType, const TaggedValue* value);
