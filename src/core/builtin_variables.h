// The built-in variable table: names such as x, room or view_xview that no object stores in its member slots,
// each backed by a getter and an optional setter. A built-in variable's id (below 10000) is its index in the
// table, in registration order: the instance group, then the global group, then the platform group.
#pragma once

#include <cstdint>

struct TaggedValue;
class CInstance;

// The array index a script wrote in brackets, or kNoArrayIndex.
using BuiltinVariableGetter = bool (*)(CInstance* self, int32_t arrayIndex, TaggedValue* out);
using BuiltinVariableSetter = bool (*)(CInstance* self, int32_t arrayIndex, const TaggedValue* value);

constexpr int32_t kNoArrayIndex = static_cast<int32_t>(0x80000000u);
constexpr int32_t kMaxBuiltinVariables = 500;

struct BuiltinVariableEntry {
    char* name;  // the table's own copy
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;  // null: read-only
    bool settable;
};

// The id of the first entry of the global group: ids below it belong to the instance group.
inline int32_t BuiltinVariable_FirstGlobalId = 0;

// Appends an entry; the 501st is refused with "INTERNAL ERROR: Adding too many variables" in a message box.
void BuiltinVariable_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// The id of the variable of that name, or -1.
int32_t BuiltinVariable_Find(const char* name);
// The entry's name; "<unknown built-in variable>" outside the table.
const char* BuiltinVariable_NameOf(int32_t id);
// The entry of id (0 <= id < count; not checked: ids come from BuiltinVariable_Find).
const BuiltinVariableEntry& BuiltinVariable_Get(int32_t id);
int32_t BuiltinVariable_Count();

// Fills the table at early start-up: the instance group, then the global group (which ends with the platform
// group).
void BuiltinVariables_Init();
// Shut-down of a pass: releases the names and empties the table.
void BuiltinVariables_Free();

// The groups, each registering its variables in their fixed order. The global group ends with the platform
// group.
void BuiltinInstanceVariables_Register();
void BuiltinVariables_Register();
