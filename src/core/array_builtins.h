// The array element accesses that compiled code calls directly, without the built-ins' count checks.
#pragma once

#include <cstdint>

#include "core/tagged_value.h"

// result receives the element at the packed index of an array value (raising "array_get :: Index ..." when it
// is outside the array), or becomes undefined, without an error, when the value is not an array.
void Array_GetChecked(TaggedValue* result, TaggedValue* arrayValue, int32_t index);
// Stores value at the packed index of the array that arrayValue refers to, in place for every holder; a value
// that is not an array raises "array_set :: argument 0 is not an array".
void Array_SetChecked(TaggedValue* arrayValue, const TaggedValue* value, int32_t index);
