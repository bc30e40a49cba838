// The binary form of values in buffers (game saves, instance state): the kind word, then the payload by kind.
#pragma once

#include "core/tagged_value.h"

class IBuffer;

// Arrays nested deeper than this are written as arrays of no rows and refused when read.
constexpr int32_t VALUE_BINARY_MAX_DEPTH = 64;

// Writes the value at the buffer's position; false, with nothing written, when it would take more bytes than the
// buffer can take there (a grow buffer up to the largest block).
bool Value_Serialise(const TaggedValue* v, IBuffer* buffer);
// Reads one value into out (fresh storage). Only the known kinds are accepted, a ptr comes back as a null pointer,
// and every count must fit in the bytes left; on a bad stream out is left undefined and the result is false.
bool Value_Deserialise(TaggedValue* out, IBuffer* buffer);
