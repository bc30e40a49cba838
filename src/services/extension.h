// Extension functions: functions of extension libraries and functions backed by game code, which scripts call by
// name like built-ins. The game defines no extension packages yet, so no extension function exists.
#pragma once

#include <cstdint>

struct TaggedValue;

// Index of the extension function of that name, or -1.
int32_t Extension_FindFunction(const char* name);
// Calls extension function id with the argument values; false when no such function exists (result unchanged).
bool Extension_Call(int32_t id, int32_t argc, TaggedValue* args, TaggedValue* result);
