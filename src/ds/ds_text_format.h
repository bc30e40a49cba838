// The text form of the data structures: the upper-case hex digits of a little-endian stream that starts with the
// structure's type id (stack 102, queue 202, list 302, map 402, priority queue 502, grid 602; readers also take the
// older ids ending in 1). Each value is its kind code and a body by kind.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

class CStream;

enum DsReadMode : int32_t {
    DS_READ_CURRENT,   // the value encoding as written today
    DS_READ_VERSION1,  // texts with the ids ending in 1: only reals, strings and arrays carry a body
    DS_READ_LEGACY,    // every value is a kind code, a real and a text
};

// The writers' text as a write built-in's result, which the text is freed into; none (a writer that refused a text
// too long for a string) leaves the result undefined.
void DsText_Result(TaggedValue* result, char* text);

// Writes one value. Arrays nest at most 256 levels in a text: an array deeper down, or one met again inside itself,
// is written with no rows.
void DsWriteValue(CStream* stream, const TaggedValue* v);
// Releases what target held, then reads one value into it. False for a text that cannot be a value: a length or
// count that is negative or larger than the rest of the stream could hold, or arrays holding items more than 256
// levels deep.
bool DsReadValue(TaggedValue* target, CStream* stream, DsReadMode mode);
