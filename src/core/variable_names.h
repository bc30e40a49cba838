// The names behind variable ids: the registry from which the compiled code's variable records get their ids, the
// global and instance name lists (by slot), and the member-name map (name to slot) for variables added by name
// while the game runs. Ids: below 10000 a built-in variable, 100000 + s the member slot s.
#pragma once

#include <cstdint>

class ZARaziduRira;

constexpr int32_t kVariableIdBase = 100000;

// Hints of Variable_IdLookup and Variable_NameOf.
constexpr int32_t kVariableHintInstance = -1;
constexpr int32_t kVariableHintGlobal = -5;
constexpr int32_t kVariableHintFind = -6;

// The runtime's variable counts, taken from the compiled code's link at load: the global object's slot count and
// every instance's.
inline int32_t Variable_GlobalCount = 0;
inline int32_t Variable_InstanceCount = 0;

// Set at load for data files of the older code layout: names of ids then come from the registry.
inline bool Variable_OldCodeLayout = false;

// The built-in variable index of name when it is one, else 100000 + its registry position (appended when new).
int32_t Variable_IdFromName(const char* name);
// Registers name as global slot position (hint -5) or instance slot position (hint -1, also entered in the
// member-name map) and answers 100000 + position; hint -6 finds instead: a global name, else a member name, else
// the built-in variable index (or -1). Other hints register nothing.
int32_t Variable_IdLookup(const char* name, int32_t hint, int32_t position);
// Slot of a member name, or -1.
int32_t Variable_MemberNameFind(const char* name);
// Slot of a member name; a new name takes the first free place of the instance name list and enters the map.
int32_t Variable_MemberNameId(const char* name);
// Position of a name in the global name list, or -1.
int32_t Variable_GlobalNameFind(const char* name);
// The slot of a variable name on object: on the global object while the collector is off, from the global name
// list (a new name takes its first free place); otherwise from the member-name map (a new name takes the first
// free place of the instance name list and enters the map).
int32_t Variable_FindId(const ZARaziduRira* object, const char* name);
// The same without adding: -1 for an unknown name.
int32_t Variable_FindIdNoAdd(const ZARaziduRira* object, const char* name);
// Kind 1: a member name; 0: a global name; 3: either. The built-in variable index comes first; -1 when unknown.
int32_t Variable_ResolveName(const char* name, int32_t kind);
// The name of an id for error texts and the debugger ("<unknown variable>" when it has none); for the global hint
// an empty place of the list gives null.
const char* Variable_NameOf(const char* text, int32_t hint, int32_t id);
// Clears and resizes the name lists, and makes a new member-name map.
void Variable_ResetTables(int32_t globalCount, int32_t instanceCount);
// Changes whenever a member name is entered or the tables are reset: a slot found for a member name stays right
// while this stays the same.
uint32_t Variable_MemberNamesVersion();
