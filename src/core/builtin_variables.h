// The built-in variable table: names such as x, room or view_xview that no object stores in its member slots,
// each backed by a getter and an optional setter. A built-in variable's id (below 10000) is its index in the
// table, in registration order: the instance group, then the global group, then the platform group.
#pragma once

#include <cstdint>
#include <span>

struct TaggedValue;
class CInstance;
class ZARaziduRira;

// The array index a script wrote in brackets, or kNoArrayIndex.
using BuiltinVariableGetter = bool (*)(CInstance* self, int32_t arrayIndex, TaggedValue* out);
using BuiltinVariableSetter = bool (*)(CInstance* self, int32_t arrayIndex, const TaggedValue* value);

constexpr int32_t kNoArrayIndex = static_cast<int32_t>(0x80000000u);
constexpr int32_t kMaxBuiltinVariables = 500;

// One row of a group: the name and its routines (setter null: read-only).
struct BuiltinVariableSpec {
    const char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;
};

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
// Appends the group's rows in order.
void BuiltinVariable_AddGroup(std::span<const BuiltinVariableSpec> group);
// The id of the variable of that name, or -1.
int32_t BuiltinVariable_Find(const char* name);
// The entry's name; "<unknown built-in variable>" outside the table.
const char* BuiltinVariable_NameOf(int32_t id);
// The entry of id (0 <= id < count; not checked: ids come from BuiltinVariable_Find).
const BuiltinVariableEntry& BuiltinVariable_Get(int32_t id);
int32_t BuiltinVariable_Count();
// True when the name is one of the global group's (which ends with the platform variables): no instance has it.
bool BuiltinVariable_IsGlobal(const char* name);

// An instance member of each entry that is not global: its name, its member slot and the accessor pair of its
// getter and setter.
struct BuiltinVariableAccessor {
    const char* name;
    int32_t slot;
    ZARaziduRira* accessor;
};
// The accessor members in table order. Instances constructed while the collector is on store them all; they are
// made once, on first use after the table is filled, shared by every instance and freed with the table. Their
// slots are found again whenever the member names have changed since.
std::span<const BuiltinVariableAccessor> BuiltinVariable_InstanceAccessors();
// Moves whenever the accessor members change (made again, or a slot found again differs): what is worked out from
// them stays right while it does not.
uint32_t BuiltinVariable_InstanceAccessorChanges();

// The registrars of the two groups. The variables read state of the areas above the core, so the shell hands
// them over while the program starts; until then the table starts empty.
struct BuiltinVariableGroups {
    void (*instanceGroup)() = nullptr;
    void (*globalGroup)() = nullptr;  // ends with the platform group
};
void BuiltinVariables_SetGroups(const BuiltinVariableGroups& groups);

// Fills the table at early start-up: the instance group, then the global group.
void BuiltinVariables_Init();
// Shut-down of a pass: releases the names and empties the table.
void BuiltinVariables_Free();
