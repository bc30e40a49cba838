// Debug output of game code, which compiled scripts also call directly.
#pragma once

#include "core/tagged_value.h"

// Writes the value's text and a line end to the release console; a text of more than 1024 characters goes out in
// pieces of 1023 characters first, the rest with the line end.
void Debug_ShowMessage(const TaggedValue* value);
