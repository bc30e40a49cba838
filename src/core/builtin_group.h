// The core's groups of built-ins. Each area keeps its table beside its routines; the two registrars add the tables
// in the runner's order, which scripts see as the order of the built-in table.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/builtin_function.h"

struct BuiltinSpec {
    const char* name;
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
};

// A member whose argument count depends on the data version (800 for GEN8 data, 700 for older); kBuiltinAbsent
// leaves it out of that version's group.
constexpr int32_t kBuiltinAbsent = -2;
struct VersionedBuiltinSpec {
    const char* name;
    BuiltinRoutine routine;
    int32_t count800, count700;
};
// The members of the data version, in order, with that version's counts.
std::vector<BuiltinSpec> Builtins_ForDataVersion(std::span<const VersionedBuiltinSpec> specs, uint32_t dataVersion);

// Adds the group's entries to the built-in table, in order.
void Function_AddGroup(std::span<const BuiltinSpec> group);

// The "Function_Math" group: kind tests and conversions, arrays, math, random, strings (119 built-ins).
std::span<const BuiltinSpec> TypeBuiltins();
std::span<const BuiltinSpec> ArrayBuiltins();
std::span<const BuiltinSpec> MathBuiltins();
// Gives the math built-ins that compute a real from reals alone their plain forms (after the group is added).
void Math_SetRealForms();
std::span<const BuiltinSpec> RandomBuiltins();
std::span<const BuiltinSpec> StringBuiltins();
void Function_Math_Register();
// The array-literal operator of compiled scripts ("@@NewKZLArray@@"), which they find by its name; registered
// with the platform group.
std::span<const BuiltinSpec> ArrayLiteralBuiltins();

// The core's members of the "Function_Misc" group (the shell registers the whole group in its order).
// show_debug_message, show_debug_overlay, debug_event, debug_get_callstack.
std::span<const BuiltinSpec> DebugOutputBuiltins();
std::span<const BuiltinSpec> AlarmBuiltins();
// variable_global_exists to variable_instance_names_count.
std::span<const BuiltinSpec> VariableBuiltins();
std::span<const BuiltinSpec> DateBuiltins();
