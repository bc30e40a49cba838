// The constant table: the runner's own vocabulary (instance targets, colours, keys, event numbers, blend modes and
// the like), the platform constants, and the names of the game's and its extensions' constants. Compiled game code
// has its constants built in; the table serves lookups by name (asset_get_index, the virtual-button layout).
#pragma once

#include <cstdint>

struct TaggedValue;

// Adds a constant (a copy of name and of value); a name may occur several times, the newest entry wins.
void Code_Constant_Add(const char* name, const TaggedValue* value);
void Code_Constant_AddReal(const char* name, double value);
// Not empty, a letter or "_" first, then letters, digits or "_".
bool Code_Constant_IsValidName(const char* text);
// Adds the trimmed text as a name with the value 0; an invalid name shows "Constant name %s  is not valid." and
// answers false.
bool Code_Constant_Define(const char* text);
// The value of the newest entry whose name matches without regard to (ASCII) case, or null.
const TaggedValue* Code_Constant_Find(const char* name);
// Registers the built-in constants, then the platform's.
void Code_Constant_Init();
void Code_Constant_Free();
int32_t Code_Constant_Count();

// out becomes the real -1, then the index of the first resource of that exact name, else the newest constant of
// that exact name (case matters here); true when found.
bool Asset_FindByName(const char* name, TaggedValue* out);

// The platform services' constants, registered after the built-in ones.
void Platform_RegisterConstants();
