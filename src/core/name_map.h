// The string-keyed map of the name tables: open addressing with robin-hood probing, growing at 60% load. It keeps
// the caller's key pointers (the texts are not copied). The member-name map finds by hash and text; the built-in
// variable map by hash alone.
#pragma once

#include <cstdint>

struct NameMapEntry {
    int32_t value;
    const char* key;
    int32_t hash;  // 0: empty
};

struct BuiltinVariableMap {
    int32_t capacity;  // a power of two, set before BuiltinVariableMap_Init
    int32_t count;
    int32_t mask;
    int32_t threshold;  // capacity × 0.6 in single precision, truncated
    NameMapEntry* entries;
};

// The key hash: Hash_String with the top bit cleared. A hash of 0 would read as an empty entry and its name could
// never be found, so it is taken as 1.
int32_t NameMap_Hash(const char* key);

// Allocates zeroed entries for the capacity already set; count 0.
void BuiltinVariableMap_Init(BuiltinVariableMap* map);
// Frees the entries (the map can be initialised again).
void BuiltinVariableMap_Free(BuiltinVariableMap* map);
// Inserts (key, value); the same key pointer inserted again takes the new value.
void BuiltinVariableMap_Insert(BuiltinVariableMap* map, const char* key, int32_t value);
// Doubles the capacity and re-inserts every entry.
void BuiltinVariableMap_Grow(BuiltinVariableMap* map);
// The position of the entry whose hash and text equal key's, or -1.
int32_t MemberNameMap_Find(const BuiltinVariableMap* map, const char* key);
// The position of the first entry on key's probe path whose hash equals key's (texts are not compared), or -1.
int32_t BuiltinVariableMap_Find(const BuiltinVariableMap* map, const char* key);
// The key of the n-th used entry in array order, or null when n is negative or not below the count.
const char* MemberNameMap_EntryAt(const BuiltinVariableMap* map, int32_t n);
